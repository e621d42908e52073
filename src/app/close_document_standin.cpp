/*
 * Closes the document: writes it if needed, then resets its state, empties and disables the list
 * and blanks the fields. When the write fails it returns 0 before anything is cleared, so the
 * document stays open with its changes.
 */
#include "app/standins.h"
#include "app/title.h"
#include "document/account_document.h"
#include "document/document_file.h"
#include "resources/resource_ids.h"

#include <cstring>
#include <initializer_list>

int CloseDocument(HWND mainWindow, AccountDocument& document) {
    if (document.Loaded && document.Modified && !document.ReadOnly && document.AutoSave &&
        !WriteDocument(mainWindow, document))
        return 0;
    std::memset(document.Records, 0, sizeof document.Records);
    document.FileHandle = nullptr;
    document.SelectedIndex = 0;
    document.RecordCount = 0;
    document.Loaded = 0;
    document.Modified = 0;
    document.ReadOnly = 0;
    document.SortOrder = 0;
    HWND list = GetDlgItem(mainWindow, IDC_ACCOUNT_LIST);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    SendMessageA(list, CB_SETCURSEL, 0, 0);
    EnableWindow(list, FALSE);
    for (int field : {IDC_USER_NAME, IDC_PASSWORD, IDC_WEB_SITE, IDC_COMMENTS})
        SetDlgItemTextA(mainWindow, field, "");
    // Comes after the reset, so the title is made from the closed state.
    UpdateTitle(mainWindow, document);
    return 1;
}
