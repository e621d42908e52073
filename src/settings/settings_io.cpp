#include "settings/settings_io.h"

#include "app/app_values.h"
#include "settings/registration_texts.h"
#include "settings/settings_rules.h"
#include "settings/settings_store.h"
#include "settings/shell_registration.h"
#include "ui/message_boxes.h"

#include <cstdio>

AppSettings LiveSettings;
PrinterFont LivePrinterFont;
DialogPositions LiveDialogPositions;

namespace {

const char kOptions[] = "Options";
const char kPageSetup[] = "Options\\PageSetup";
const char kMainWindowKey[] = "DeskTop\\Window";
const char kOptionsSheetKey[] = "DeskTop\\Options";
const char kEditorKey[] = "DeskTop\\Editor";
const char kGetFileKey[] = "DeskTop\\GetFile";
const char kPutFileKey[] = "DeskTop\\PutFile";
const char kSetupKey[] = "DeskTop\\Setup";
const char kPropertyKey[] = "DeskTop\\Property";
const char kPrinterFontKey[] = "Font\\Printer";

const char* PageSetupKey(const char* key) {
    return key && *key ? key : kPageSetup;
}

BYTE ReadByte(const char* name, BYTE defaultValue) {
    return static_cast<BYTE>(ReadNumber(kPrinterFontKey, name, defaultValue) & 0xFF);
}

} // namespace

void ClampToScreen(WindowPosition& position) {
    ScreenArea screen = {App.desktop.left, App.desktop.top, App.desktop.right, App.desktop.bottom};
    ClampToArea(position, screen);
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

    LoadWindowPosition(kMainWindowKey, settings.MainWindow);
    LoadWindowPosition(kOptionsSheetKey, settings.OptionsSheet);
    LoadWindowPosition(kEditorKey, settings.EditorDialog);

    LoadPrinterFont(LivePrinterFont);

    LoadWindowPosition(kGetFileKey, LiveDialogPositions.GetFileDialog);
    LoadWindowPosition(kPutFileKey, LiveDialogPositions.PutFileDialog);
    LoadWindowPosition(kSetupKey, LiveDialogPositions.SetupDialog);
    LoadWindowPosition(kPropertyKey, LiveDialogPositions.PropertyDialog);

    SetBeepSwitch(settings.Sounds);

    settings.RandomSize = ApplyRange(settings.RandomSize, kRandomSizeRule);
    settings.TimeOut = ApplyRange(settings.TimeOut, kTimeOutRule);

    if (firstRun) {
        ScreenArea screen = {App.desktop.left, App.desktop.top, App.desktop.right,
                             App.desktop.bottom};
        SetDefaultPositions(settings, screen);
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

    SaveWindowPosition(kMainWindowKey, settings.MainWindow);
    SaveWindowPosition(kOptionsSheetKey, settings.OptionsSheet);
    SaveWindowPosition(kEditorKey, settings.EditorDialog);

    SavePrinterFont(LivePrinterFont);

    SaveWindowPosition(kGetFileKey, LiveDialogPositions.GetFileDialog);
    SaveWindowPosition(kPutFileKey, LiveDialogPositions.PutFileDialog);
    SaveWindowPosition(kSetupKey, LiveDialogPositions.SetupDialog);
    SaveWindowPosition(kPropertyKey, LiveDialogPositions.PropertyDialog);
    return 1;
}
