// Every text of every page of the real sheet shows whole in its control,
// measured with the control's own font as Wine lays it out at 96 DPI: a
// label cut off at its end reads as a different option.
#include "options_fixture.h"

#include "app/program_records.h"
#include "document/account_document.h"
#include "options/options_sheet.h"

#include "wine/support/text_fit.h"

#include <string>
#include <vector>

TEST_F(OptionsTest, EveryTextOfEveryPageShowsWholeInItsControl) {
    std::vector<ClippedText> clipped;
    int measured = 0;
    size_t pages = 0;
    DialogDriver driver;
    driver.Expect(kSheetCaption, [&](DialogView& sheet) {
        const std::vector<std::string> captions = TabCaptions(sheet);
        pages = captions.size();
        for (size_t i = 0; i < captions.size(); ++i) {
            SelectPage(sheet, int(i));
            measured += MeasureTexts(CurrentPage(sheet), captions[i], clipped);
        }
        sheet.Press(IDCANCEL);
    });
    ShowOptions(nullptr, Document, ProgramSettings, kGeneralPage);
    driver.Finish();
    EXPECT_GE(pages, 5u);
    EXPECT_GT(measured, 20) << "the pages' texts were not found";
    ReportClipped(clipped);
}
