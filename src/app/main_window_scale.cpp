#include "app/main_window_scale.h"

#include "app/account_form.h"
#include "app/form_layout.h"
#include "app/menu_update.h"
#include "app/program_records.h"
#include "app/toolbar.h"
#include "resources/resource_ids.h"

#include <utility>

void MakeWindowScale(WindowScale& scale, int dpi) {
    const FormLayout layout = LayoutForm(dpi);
    scale.dpi = dpi;
    scale.font.reset(MakeFormFont(dpi));
    scale.toolbarImages.reset(MakeToolbarImages(layout.toolbarImage));
}

int RescaleMainWindow(HWND window, ProgramRecords& program, int dpi, const RECT& suggested) {
    // The old font and images stay until no control uses them.
    WindowScale next;
    MakeWindowScale(next, dpi);
    const FormLayout layout = LayoutForm(dpi);
    const MenuStates states = CurrentMenuStates(window, program.document, program.settings.options);
    if (HWND toolbar = GetDlgItem(window, IDC_TOOLBAR))
        DestroyWindow(toolbar);
    const int made = CreateToolBar(window, layout, next.toolbarImages.get(), &states);
    PlaceForm(window, layout, next.font.get());
    program.scale = std::move(next);
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window, nullptr, TRUE);
    return made;
}
