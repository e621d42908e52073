#include "settings/settings_io.h"

#include "app/app_values.h"
#include "settings/registration_texts.h"
#include "settings/settings_rules.h"
#include "settings/settings_store.h"
#include "settings/shell_registration.h"
#include "ui/message_boxes.h"

AppSettings LiveSettings;
PrinterFont LivePrinterFont;
DialogPositions LiveDialogPositions;

namespace {

const char kOptions[] = "Options";
const char kPageSetup[] = "Options\\PageSetup";
const char kPrinterFontKey[] = "Font\\Printer";

// Each remembered place with its key, in the order of loading and saving.
template <class Record> struct PlaceKey {
    const char* key;
    WindowPosition Record::*place;
};
const PlaceKey<AppSettings> kSettingsPlaces[] = {
    {"DeskTop\\Window", &AppSettings::MainWindow},
    {"DeskTop\\Options", &AppSettings::OptionsSheet},
    {"DeskTop\\Editor", &AppSettings::EditorDialog},
};
const PlaceKey<DialogPositions> kDialogPlaces[] = {
    {"DeskTop\\GetFile", &DialogPositions::GetFileDialog},
    {"DeskTop\\PutFile", &DialogPositions::PutFileDialog},
    {"DeskTop\\Setup", &DialogPositions::SetupDialog},
    {"DeskTop\\Property", &DialogPositions::PropertyDialog},
};

ScreenArea DesktopArea() {
    return {App.desktop.left, App.desktop.top, App.desktop.right, App.desktop.bottom};
}

const char* PageSetupKey(const char* key) {
    return key && *key ? key : kPageSetup;
}

BYTE ReadByte(const char* name, BYTE defaultValue) {
    return static_cast<BYTE>(ReadNumber(kPrinterFontKey, name, defaultValue) & 0xFF);
}

} // namespace

void ClampToScreen(WindowPosition& position) {
    ClampToArea(position, DesktopArea());
}

void LoadWindowPosition(const char* key, WindowPosition& position) {
    position.Top = ReadNumber(key, "Top", 35);
    position.Left = ReadNumber(key, "Left", 35);
    position.Width = static_cast<uint32_t>(ReadNumber(key, "Width", 350));
    position.Height = static_cast<uint32_t>(ReadNumber(key, "Height", 200));
    position.Show = static_cast<uint32_t>(ReadNumber(key, "Show", 1));
    ClampToScreen(position);
}

void SaveWindowPosition(const char* key, const WindowPosition& position) {
    WriteNumber(key, "Top", position.Top);
    WriteNumber(key, "Left", position.Left);
    WriteNumber(key, "Width", static_cast<int32_t>(position.Width));
    WriteNumber(key, "Height", static_cast<int32_t>(position.Height));
    WriteNumber(key, "Show", static_cast<int32_t>(position.Show));
}

void LoadPageSetup(const char* key, PageSetup& setup) {
    key = PageSetupKey(key);
    setup.TopMargin = ReadNumber(key, "TopMargin", 750);
    setup.BottomMargin = ReadNumber(key, "BottomMargin", 750);
    setup.LeftMargin = ReadNumber(key, "LeftMargin", 500);
    setup.RightMargin = ReadNumber(key, "RightMargin", 500);
    setup.ShowHeader = ReadFlag(key, "ShowHeader", 1);
    setup.CenterHeader = ReadFlag(key, "CenterHeader", 1);
    setup.ShowFooter = ReadFlag(key, "ShowFooter", 1);
    setup.CenterFooter = ReadFlag(key, "CenterFooter", 1);
    setup.Landscape = ReadFlag(key, "Landscape", 0);
    ReadText(key, "Header", "File: $F - $D - $T", setup.Header, sizeof setup.Header);
    ReadText(key, "Footer", "- Page $P -", setup.Footer, sizeof setup.Footer);
}

void SavePageSetup(const char* key, const PageSetup& setup) {
    key = PageSetupKey(key);
    WriteNumber(key, "TopMargin", setup.TopMargin);
    WriteNumber(key, "BottomMargin", setup.BottomMargin);
    WriteNumber(key, "LeftMargin", setup.LeftMargin);
    WriteNumber(key, "RightMargin", setup.RightMargin);
    WriteFlag(key, "ShowHeader", setup.ShowHeader);
    WriteFlag(key, "CenterHeader", setup.CenterHeader);
    WriteFlag(key, "ShowFooter", setup.ShowFooter);
    WriteFlag(key, "CenterFooter", setup.CenterFooter);
    WriteFlag(key, "Landscape", setup.Landscape);
    WriteText(key, "Header", setup.Header);
    WriteText(key, "Footer", setup.Footer);
}

void LoadPrinterFont(PrinterFont& font) {
    LOGFONTA& f = font.LogFont;
    ReadText(kPrinterFontKey, "FaceName", "MS Sans Serif", f.lfFaceName, sizeof f.lfFaceName);
    f.lfHeight = ReadNumber(kPrinterFontKey, "Height", -10);
    f.lfWidth = ReadNumber(kPrinterFontKey, "Width", 0);
    f.lfEscapement = ReadNumber(kPrinterFontKey, "Escapement", 0);
    f.lfOrientation = ReadNumber(kPrinterFontKey, "Orientation", 0);
    f.lfWeight = ReadNumber(kPrinterFontKey, "Weight", 400);
    f.lfItalic = ReadByte("Italic", 0);
    f.lfUnderline = ReadByte("Underline", 0);
    f.lfStrikeOut = ReadByte("StrikeOut", 0);
    f.lfCharSet = ReadByte("CharSet", 0);
    f.lfOutPrecision = ReadByte("OutPrecision", 1);
    f.lfClipPrecision = ReadByte("ClipPrecision", 2);
    f.lfQuality = ReadByte("Quality", 1);
    f.lfPitchAndFamily = ReadByte("PitchFamily", 34);
    font.Colour = static_cast<COLORREF>(ReadNumber(kPrinterFontKey, "Colour", 0));
}

void SavePrinterFont(const PrinterFont& font) {
    const LOGFONTA& f = font.LogFont;
    WriteText(kPrinterFontKey, "FaceName", f.lfFaceName);
    WriteNumber(kPrinterFontKey, "Height", f.lfHeight);
    WriteNumber(kPrinterFontKey, "Width", f.lfWidth);
    WriteNumber(kPrinterFontKey, "Escapement", f.lfEscapement);
    WriteNumber(kPrinterFontKey, "Orientation", f.lfOrientation);
    WriteNumber(kPrinterFontKey, "Weight", f.lfWeight);
    WriteNumber(kPrinterFontKey, "Italic", f.lfItalic);
    WriteNumber(kPrinterFontKey, "Underline", f.lfUnderline);
    WriteNumber(kPrinterFontKey, "StrikeOut", f.lfStrikeOut);
    WriteNumber(kPrinterFontKey, "CharSet", f.lfCharSet);
    WriteNumber(kPrinterFontKey, "OutPrecision", f.lfOutPrecision);
    WriteNumber(kPrinterFontKey, "ClipPrecision", f.lfClipPrecision);
    WriteNumber(kPrinterFontKey, "Quality", f.lfQuality);
    WriteNumber(kPrinterFontKey, "PitchFamily", f.lfPitchAndFamily);
    WriteNumber(kPrinterFontKey, "Colour", static_cast<int32_t>(font.Colour));
}

int LoadSettings(AppSettings& settings) {
    bool firstRun = !SettingsExist();

    ReadText(kOptions, "FileSpec", "", settings.FileSpec, sizeof settings.FileSpec);
    settings.TopMost = ReadFlag(kOptions, "TopMost", 0);
    settings.Sounds = ReadFlag(kOptions, "Sounds", 1);
    settings.ReadOnly = ReadFlag(kOptions, "ReadOnly", 0);
    settings.TimeOut = static_cast<uint32_t>(ReadNumber(kOptions, "TimeOut", 30));
    settings.RandomSize = static_cast<uint32_t>(ReadNumber(kOptions, "RandomSize", 8));
    settings.Show = ReadFlag(kOptions, "Show", 0);
    settings.Tips = ReadFlag(kOptions, "Tips", 1);
    settings.TaskTray = ReadFlag(kOptions, "TaskTray", 0);
    settings.Gray = ReadFlag(kOptions, "Gray", 0);
    settings.AutoLoad = ReadFlag(kOptions, "AutoLoad", 0);
    settings.AutoSave = ReadFlag(kOptions, "AutoSave", 0);
    settings.Confirm = ReadFlag(kOptions, "Confirm", 1);

    LoadPageSetup(kPageSetup, settings.PageSetup);

    for (const auto& p : kSettingsPlaces)
        LoadWindowPosition(p.key, settings.*p.place);
    LoadPrinterFont(LivePrinterFont);
    for (const auto& p : kDialogPlaces)
        LoadWindowPosition(p.key, LiveDialogPositions.*p.place);

    SetBeepSwitch(settings.Sounds);

    settings.RandomSize = ApplyRange(settings.RandomSize, kRandomSizeRule);
    settings.TimeOut = ApplyRange(settings.TimeOut, kTimeOutRule);

    if (firstRun) {
        SetDefaultPositions(settings, DesktopArea());
        SaveSettings(settings);
    }
    return 1;
}

int SaveSettings(const AppSettings& settings) {
    RegisterProductInfo(kProductText, kVersionText);
    RegisterDocumentType(kDocumentExtension, kDocumentTypeName, kDocumentIconNumber, true);

    WriteText(kOptions, "FileSpec", settings.FileSpec);
    WriteNumber(kOptions, "TimeOut", static_cast<int32_t>(settings.TimeOut));
    WriteNumber(kOptions, "RandomSize", static_cast<int32_t>(settings.RandomSize));
    WriteFlag(kOptions, "Show", settings.Show);
    WriteFlag(kOptions, "Tips", settings.Tips);
    WriteFlag(kOptions, "TaskTray", settings.TaskTray);
    WriteFlag(kOptions, "Gray", settings.Gray);
    WriteFlag(kOptions, "AutoLoad", settings.AutoLoad);
    WriteFlag(kOptions, "AutoSave", settings.AutoSave);
    WriteFlag(kOptions, "Sounds", settings.Sounds);
    WriteFlag(kOptions, "ReadOnly", settings.ReadOnly);
    WriteFlag(kOptions, "TopMost", settings.TopMost);
    WriteFlag(kOptions, "Confirm", settings.Confirm);

    SavePageSetup(kPageSetup, settings.PageSetup);

    for (const auto& p : kSettingsPlaces)
        SaveWindowPosition(p.key, settings.*p.place);
    SavePrinterFont(LivePrinterFont);
    for (const auto& p : kDialogPlaces)
        SaveWindowPosition(p.key, LiveDialogPositions.*p.place);
    return 1;
}
