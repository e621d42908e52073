#include "settings/settings_io.h"
#include "win/system_code_page.h"

#include "settings/registration_texts.h"
#include "settings/settings_rules.h"
#include "settings/settings_store.h"
#include "settings/shell_registration.h"
#include "ui/message_boxes.h"
#include "win/app_values.h"

#include <cstddef>
#include <cstring>

namespace {

const char kOptions[] = "Options";
const char kPageSetup[] = "Options\\PageSetup";
const char kPrinterFontKey[] = "Font\\Printer";

// Each remembered place with its key, in the order of loading and saving.
template <class Record> struct PlaceKey {
    const char* key;
    // A pointer to member, so that one table serves both loading and saving for any record of its
    // type.
    WindowPosition Record::*place;
};
const PlaceKey<AppSettings> kSettingsPlaces[] = {
    {"DeskTop\\Window", &AppSettings::mainWindow},
    {"DeskTop\\Options", &AppSettings::optionsSheet},
    {"DeskTop\\Editor", &AppSettings::editorDialog},
};
const PlaceKey<DialogPositions> kDialogPlaces[] = {
    {"DeskTop\\GetFile", &DialogPositions::getFileDialog},
    {"DeskTop\\PutFile", &DialogPositions::putFileDialog},
    {"DeskTop\\Setup", &DialogPositions::setupDialog},
    {"DeskTop\\Property", &DialogPositions::propertyDialog},
};

// One stored value of a record: where it lives in the record, how it is
// stored and what a missing one reads as. The rows of a table are in the
// order of loading; saveRank gives the order of saving where it differs.
enum class ValueKind { Text, Flag, Number, Byte };
// Offsets count bytes from the start of the record. A Text row uses defaultText and the other
// kinds use defaultNumber; the macros below fill the unused one with nullptr or 0.
struct ValueRow {
    const char* name;
    ValueKind kind;
    size_t offset;
    size_t size; // of the member: the text buffer, or 4 or 1 bytes
    int32_t defaultNumber;
    const char* defaultText;
    int saveRank;
};

// Offset and size are both taken from the member, so a row cannot disagree with its record. The
// member may be nested, as in LogFont.lfHeight.
#define TEXT_ROW(Record, member, name, text, rank)                                                 \
    { name, ValueKind::Text, offsetof(Record, member), sizeof(Record::member), 0, text, rank }
#define VALUE_ROW(Record, kind, member, name, value, rank)                                         \
    {                                                                                              \
        name, ValueKind::kind, offsetof(Record, member), sizeof(Record::member), value, nullptr,   \
            rank                                                                                   \
    }

const ValueRow kOptionRows[] = {
    TEXT_ROW(AppSettings, fileSpec, "FileSpec", "", 0),
    VALUE_ROW(AppSettings, Flag, topMost, "TopMost", 0, 11),
    VALUE_ROW(AppSettings, Flag, sounds, "Sounds", 1, 9),
    VALUE_ROW(AppSettings, Flag, readOnly, "ReadOnly", 0, 10),
    VALUE_ROW(AppSettings, Number, timeOut, "TimeOut", 30, 1),
    VALUE_ROW(AppSettings, Number, randomSize, "RandomSize", 8, 2),
    VALUE_ROW(AppSettings, Flag, show, "Show", 0, 3),
    VALUE_ROW(AppSettings, Flag, tips, "Tips", 1, 4),
    VALUE_ROW(AppSettings, Flag, taskTray, "TaskTray", 0, 5),
    VALUE_ROW(AppSettings, Flag, gray, "Gray", 0, 6),
    VALUE_ROW(AppSettings, Flag, autoLoad, "AutoLoad", 0, 7),
    VALUE_ROW(AppSettings, Flag, autoSave, "AutoSave", 0, 8),
    VALUE_ROW(AppSettings, Flag, confirm, "Confirm", 1, 12),
    VALUE_ROW(AppSettings, Number, helpViewer, "HelpViewer", 0, 13),
    VALUE_ROW(AppSettings, Number, clipboardClear, "ClipboardClear", 0, 14),
    VALUE_ROW(AppSettings, Number, lockIdle, "LockIdle", 0, 15),
    VALUE_ROW(AppSettings, Flag, lockOnSessionLock, "LockOnSessionLock", 0, 16),
    VALUE_ROW(AppSettings, Flag, hideOnMinimize, "HideOnMinimize", 0, 17),
    VALUE_ROW(AppSettings, Flag, strongProtection, "StrongProtection", 0, 18),
    VALUE_ROW(AppSettings, Number, legacyCodePage, "LegacyCodePage", 0, 19),
    VALUE_ROW(AppSettings, Flag, openInRunningWindow, "OpenInRunningWindow", 0, 20),
};

const ValueRow kPageSetupRows[] = {
    VALUE_ROW(PageSetup, Number, topMargin, "TopMargin", 750, 0),
    VALUE_ROW(PageSetup, Number, bottomMargin, "BottomMargin", 750, 0),
    VALUE_ROW(PageSetup, Number, leftMargin, "LeftMargin", 500, 0),
    VALUE_ROW(PageSetup, Number, rightMargin, "RightMargin", 500, 0),
    VALUE_ROW(PageSetup, Flag, showHeader, "ShowHeader", 1, 0),
    VALUE_ROW(PageSetup, Flag, centerHeader, "CenterHeader", 1, 0),
    VALUE_ROW(PageSetup, Flag, showFooter, "ShowFooter", 1, 0),
    VALUE_ROW(PageSetup, Flag, centerFooter, "CenterFooter", 1, 0),
    VALUE_ROW(PageSetup, Flag, landscape, "Landscape", 0, 0),
    TEXT_ROW(PageSetup, header, "Header", "File: $F - $D - $T", 0),
    TEXT_ROW(PageSetup, footer, "Footer", "- Page $P -", 0),
};

const ValueRow kPrinterFontRows[] = {
    TEXT_ROW(PrinterFont, logFont.lfFaceName, "FaceName", "MS Sans Serif", 0),
    VALUE_ROW(PrinterFont, Number, logFont.lfHeight, "Height", -10, 0),
    VALUE_ROW(PrinterFont, Number, logFont.lfWidth, "Width", 0, 0),
    VALUE_ROW(PrinterFont, Number, logFont.lfEscapement, "Escapement", 0, 0),
    VALUE_ROW(PrinterFont, Number, logFont.lfOrientation, "Orientation", 0, 0),
    VALUE_ROW(PrinterFont, Number, logFont.lfWeight, "Weight", 400, 0),
    VALUE_ROW(PrinterFont, Byte, logFont.lfItalic, "Italic", 0, 0),
    VALUE_ROW(PrinterFont, Byte, logFont.lfUnderline, "Underline", 0, 0),
    VALUE_ROW(PrinterFont, Byte, logFont.lfStrikeOut, "StrikeOut", 0, 0),
    VALUE_ROW(PrinterFont, Byte, logFont.lfCharSet, "CharSet", 0, 0),
    VALUE_ROW(PrinterFont, Byte, logFont.lfOutPrecision, "OutPrecision", 1, 0),
    VALUE_ROW(PrinterFont, Byte, logFont.lfClipPrecision, "ClipPrecision", 2, 0),
    VALUE_ROW(PrinterFont, Byte, logFont.lfQuality, "Quality", 1, 0),
    VALUE_ROW(PrinterFont, Byte, logFont.lfPitchAndFamily, "PitchFamily", 34, 0),
    VALUE_ROW(PrinterFont, Number, colour, "Colour", 0, 0),
};

const ValueRow kPlaceRows[] = {
    VALUE_ROW(WindowPosition, Number, top, "Top", 35, 0),
    VALUE_ROW(WindowPosition, Number, left, "Left", 35, 0),
    VALUE_ROW(WindowPosition, Number, width, "Width", 350, 0),
    VALUE_ROW(WindowPosition, Number, height, "Height", 200, 0),
    VALUE_ROW(WindowPosition, Number, show, "Show", 1, 0),
};

#undef TEXT_ROW
#undef VALUE_ROW

// Takes the array by reference, so passing a mere pointer does not compile instead of giving a
// wrong count.
template <size_t N> constexpr size_t RowCount(const ValueRow (&)[N]) {
    return N;
}

// Reads one value into its member; a missing value becomes the row's default.
void LoadRow(const char* key, const ValueRow& row, unsigned char* record) {
    unsigned char* at = record + row.offset;
    int32_t number = 0;
    switch (row.kind) {
    case ValueKind::Text:
        ReadText(key, row.name, row.defaultText, reinterpret_cast<char*>(at),
                 static_cast<unsigned>(row.size));
        return;
    case ValueKind::Flag: number = ReadFlag(key, row.name, row.defaultNumber); break;
    case ValueKind::Number: number = ReadNumber(key, row.name, row.defaultNumber); break;
    // Byte values are stored as whole numbers, and only the low eight bits are kept: 258 reads as
    // 2.
    case ValueKind::Byte: number = ReadNumber(key, row.name, row.defaultNumber) & 0xFF; break;
    }
    // The size of the member decides how much is written. Four bytes put into a one-byte member
    // such as lfItalic would overwrite the members after it. memcpy keeps the bit pattern, so the
    // same path serves signed and unsigned members.
    if (row.size == 1)
        *at = static_cast<unsigned char>(number);
    else
        memcpy(at, &number, sizeof number);
}

// The counterpart of LoadRow. Both must treat kind and size alike, or a saved value would not come
// back the same.
void SaveRow(const char* key, const ValueRow& row, const unsigned char* record) {
    const unsigned char* at = record + row.offset;
    int32_t number = 0;
    if (row.kind == ValueKind::Text) {
        WriteText(key, row.name, reinterpret_cast<const char*>(at));
        return;
    }
    // A one-byte member is widened without a sign, so 255 is written as 255 and not as -1.
    if (row.size == 1)
        number = *at;
    else
        memcpy(&number, at, sizeof number);
    if (row.kind == ValueKind::Flag)
        WriteFlag(key, row.name, number);
    else
        WriteNumber(key, row.name, number);
}

// The rows must have been made for this Record type. The compiler does not check it, and a foreign
// table would write at the wrong offsets.
template <class Record>
void LoadRows(const char* key, const ValueRow* rows, size_t count, Record& record) {
    // A named object, so that it lasts until the last row has been read.
    SettingsKeyBatch open(key, SettingsKeyBatch::Access::Read);
    for (size_t i = 0; i < count; ++i)
        LoadRow(key, rows[i], reinterpret_cast<unsigned char*>(&record));
}

template <class Record>
void SaveRows(const char* key, const ValueRow* rows, size_t count, const Record& record) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    SettingsKeyBatch open(key, SettingsKeyBatch::Access::Write);
    // Rows of equal rank keep their table order.
    int highest = 0;
    for (size_t i = 0; i < count; ++i)
        highest = rows[i].saveRank > highest ? rows[i].saveRank : highest;
    // Goes through the whole table once for each rank. kOptionRows has ranks 0 to 18 and takes 19
    // passes; the other tables have only rank 0 and take one. A negative rank would never be
    // saved.
    for (int rank = 0; rank <= highest; ++rank) {
        for (size_t i = 0; i < count; ++i) {
            if (rows[i].saveRank == rank)
                SaveRow(key, rows[i], bytes);
        }
    }
}

// App.desktop has to be filled before any place is loaded, because each one is clamped to this
// area.
ScreenArea DesktopArea() {
    return {App.desktop.left, App.desktop.top, App.desktop.right, App.desktop.bottom};
}

// A null or empty key stands for the program's own page setup.
const char* PageSetupKey(const char* key) {
    return key && *key ? key : kPageSetup;
}

} // namespace

void ClampToScreen(WindowPosition& position) {
    ClampToArea(position, DesktopArea());
}

// Clamps after loading, since a place saved on a larger desktop may lie outside the present one.
void LoadWindowPosition(const char* key, WindowPosition& position) {
    LoadRows(key, kPlaceRows, RowCount(kPlaceRows), position);
    ClampToScreen(position);
}

// Writes the place as it stands; clamping is left to the next load.
void SaveWindowPosition(const char* key, const WindowPosition& position) {
    SaveRows(key, kPlaceRows, RowCount(kPlaceRows), position);
}

void LoadPageSetup(const char* key, PageSetup& setup) {
    LoadRows(PageSetupKey(key), kPageSetupRows, RowCount(kPageSetupRows), setup);
}

void SavePageSetup(const char* key, const PageSetup& setup) {
    SaveRows(PageSetupKey(key), kPageSetupRows, RowCount(kPageSetupRows), setup);
}

void LoadPrinterFont(PrinterFont& font) {
    LoadRows(kPrinterFontKey, kPrinterFontRows, RowCount(kPrinterFontRows), font);
}

void SavePrinterFont(const PrinterFont& font) {
    SaveRows(kPrinterFontKey, kPrinterFontRows, RowCount(kPrinterFontRows), font);
}

int LoadOpenInRunningWindow() {
    AppSettings settings = {};
    for (const ValueRow& row : kOptionRows) {
        if (row.offset == offsetof(AppSettings, openInRunningWindow))
            LoadRow(kOptions, row, reinterpret_cast<unsigned char*>(&settings));
    }
    return settings.openInRunningWindow;
}

int LoadSettings(SettingsRecord& record) {
    bool firstRun = !SettingsExist();
    AppSettings& settings = record.options;

    LoadRows(kOptions, kOptionRows, RowCount(kOptionRows), settings);

    LoadPageSetup(kPageSetup, settings.pageSetup);

    for (const auto& p : kSettingsPlaces)
        LoadWindowPosition(p.key, settings.*p.place);
    LoadPrinterFont(record.printerFont);
    for (const auto& p : kDialogPlaces)
        LoadWindowPosition(p.key, record.dialogPositions.*p.place);

    SetBeepSwitch(settings.sounds);

    settings.randomSize = ApplyRange(settings.randomSize, kRandomSizeRule);
    settings.timeOut = ApplyRange(settings.timeOut, kTimeOutRule);
    settings.clipboardClear = ApplyRangeOrOff(settings.clipboardClear, kClipboardClearRule);
    settings.lockIdle = ApplyRangeOrOff(settings.lockIdle, kLockIdleRule);
    // Known only here, not when the table was written.
    if (settings.legacyCodePage == 0)
        settings.legacyCodePage = SystemAnsiCodePage();

    if (firstRun) {
        SetDefaultPositions(settings, DesktopArea());
        SaveSettings(record);
    }
    return 1;
}

int SaveSettings(const SettingsRecord& record) {
    const AppSettings& settings = record.options;
    RegisterProductInfo(kProductText, kVersionText);
    RegisterDocumentType(kDocumentExtension, kDocumentTypeName, kDocumentIconNumber, true);

    SaveRows(kOptions, kOptionRows, RowCount(kOptionRows), settings);

    SavePageSetup(kPageSetup, settings.pageSetup);

    for (const auto& p : kSettingsPlaces)
        SaveWindowPosition(p.key, settings.*p.place);
    SavePrinterFont(record.printerFont);
    for (const auto& p : kDialogPlaces)
        SaveWindowPosition(p.key, record.dialogPositions.*p.place);
    return 1;
}
