#include "ui/side_picture.h"

#include "resources/resource_ids.h"
#include "ui/dialog_units.h"
#include "win/app_values.h"
#include "win/dpi_scale.h"
#include "win/handles.h"
#include "win/picture_sizes.h"

#include <algorithm>
#include <vector>

namespace {

// The picture drawn for each of kPictureDpis.
const unsigned kSides[kPictureDpiCount] = {IDB_SIDE, IDB_SIDE_125, IDB_SIDE_150, IDB_SIDE_200};
const int kSideWidth = 154, kSideHeight = 256;

// The drawn picture at or above the DPI, made the size asked for.
HBITMAP MakeSidePicture(int dpi, SIZE size) {
    const unsigned drawn = kSides[PictureDpiIndex(dpi)];
    GdiObject<HBITMAP> source(static_cast<HBITMAP>(
        LoadImageA(App.instance, MAKEINTRESOURCEA(drawn), IMAGE_BITMAP, 0, 0, 0)));
    BITMAP description = {};
    if (!source || !GetObjectA(source.get(), sizeof description, &description))
        return nullptr;
    if (description.bmWidth == size.cx && description.bmHeight == size.cy)
        return source.release();
    WindowDC screen(nullptr);
    MemoryDC from(CreateCompatibleDC(screen.get()));
    MemoryDC to(CreateCompatibleDC(screen.get()));
    GdiObject<HBITMAP> scaled(CreateCompatibleBitmap(screen.get(), size.cx, size.cy));
    if (!from || !to || !scaled)
        return nullptr;
    Selection fromPicture(from.get(), source.get());
    Selection toPicture(to.get(), scaled.get());
    SetStretchBltMode(to.get(), HALFTONE);
    SetBrushOrgEx(to.get(), 0, 0, nullptr);
    StretchBlt(to.get(), 0, 0, size.cx, size.cy, from.get(), 0, 0, description.bmWidth,
               description.bmHeight, SRCCOPY);
    return scaled.release();
}

// One picture for each size asked for, kept as long as the process: the
// statics that show it do not own it.
HBITMAP SidePicture(int dpi, SIZE size) {
    struct Made {
        int dpi;
        SIZE size;
        GdiObject<HBITMAP> picture;
    };
    static std::vector<Made> made;
    for (const Made& m : made)
        if (m.dpi == dpi && m.size.cx == size.cx && m.size.cy == size.cy)
            return m.picture.get();
    GdiObject<HBITMAP> picture(MakeSidePicture(dpi, size));
    if (!picture)
        return nullptr;
    made.push_back(Made{dpi, size, std::move(picture)});
    return made.back().picture.get();
}

bool IsPicture(HWND control) {
    char name[16] = "";
    GetClassNameA(control, name, sizeof name);
    return lstrcmpiA(name, "Static") == 0 &&
           (GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP;
}

} // namespace

void ScaleSidePictures(HWND dialog, int dpi) {
    if (dpi == kBaseDpi)
        return;
    const SIZE base = DialogUnitsAtBaseDpi(dialog, dpi), now = DialogUnits(dialog);
    if (base.cx <= 0 || base.cy <= 0 || now.cx <= 0 || now.cy <= 0)
        return;
    // Its proportions kept, by the units that grew least, so that it stays
    // in the room the template gives it.
    const bool byWidth = now.cx * base.cy <= now.cy * base.cx;
    const SIZE size =
        byWidth ? SIZE{MulDiv(kSideWidth, now.cx, base.cx), MulDiv(kSideHeight, now.cx, base.cx)}
                : SIZE{MulDiv(kSideWidth, now.cy, base.cy), MulDiv(kSideHeight, now.cy, base.cy)};
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsPicture(child))
            continue;
        HBITMAP picture = SidePicture(dpi, size);
        if (!picture)
            return;
        // The one the static loaded from the template is now no one's.
        GdiObject<HBITMAP> replaced(reinterpret_cast<HBITMAP>(
            SendMessageA(child, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture))));
    }
}
