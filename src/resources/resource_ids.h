// Resource and control numbers. The numbers are fixed: the resources, the
// menu, the dialogs and the stored settings all refer to them. Each kind has
// its own prefix; each subsystem keeps its ids in its own section.
#pragma once

// ---- Application shell: menu, accelerators, main window ----
#define IDM_MAIN 1000
#define IDA_MAIN 1000
#define IDC_TOOLBAR 1002
#define IDC_ACCOUNT_LIST 5001
#define IDC_PASSWORD 5002
#define IDC_COMMENTS 5003
#define IDC_USER_NAME 5004
#define IDC_WEB_SITE 5005

// Commands of menu 1000, accelerator table 1000 and the toolbar.
#define IDM_NEW 101
#define IDM_OPEN 102
#define IDM_PROPERTIES 103
#define IDM_CLOSE 104
#define IDM_SAVE 110
#define IDM_SAVE_AS 111
#define IDM_PAGE_SETUP 120
#define IDM_PRINT 121
#define IDM_PRINTER_SETUP 122
#define IDM_FILE_PASSWORD 130
#define IDM_OPTIONS 133
#define IDM_SETUP 134
#define IDM_EXIT 199
#define IDM_COPY_PASSWORD 211
#define IDM_DELETE_ACCOUNT 213
#define IDM_EDIT_ACCOUNT 222
#define IDM_ADD_ACCOUNT 223
#define IDM_READ_ONLY 280
#define IDM_VISIT_URL 308
#define IDM_MINIMIZE 398
#define IDM_TOP_MOST 399
#define IDM_PRINTER_FONT 431
#define IDM_SORT_ACCOUNT 501
#define IDM_SORT_USER_NAME 502
#define IDM_SORT_PASSWORD 503
#define IDM_HELP_CONTENTS 901
#define IDM_HELP_SEARCH 902
#define IDM_HELP_ON_HELP 903
#define IDM_WEB_SITE 997
#define IDM_ABOUT 999

// Exit confirmation controls.
#define IDC_EXIT_QUESTION 101
#define IDC_EXIT_CONFIRM 102

// ---- Accounts: the account editor, dialog 2200 ----
#define IDD_ACCOUNT_EDITOR 2200
#define IDC_EDITOR_ACCOUNT_NAME 101
#define IDC_EDITOR_PASSWORD 102
#define IDC_EDITOR_COMMENTS 103
#define IDC_EDITOR_LOGIN_NAME 104
#define IDC_EDITOR_RANDOM 105
#define IDC_EDITOR_WEB_SITE 106
#define IDC_EDITOR_HELP 22
#define IDH_ACCOUNT_EDITOR 300 // its help topic

// ---- Pictures ----
#define IDI_KEYS 1000 // program icon; also beside the password field
#define IDI_SMALL 1001
#define IDI_DOCUMENT 1002
#define IDI_PEOPLE 2000
#define IDI_SPEAKER 2525
#define IDI_KEYBOARD 2540
#define IDI_LOCK 2550
#define IDI_SHORTCUT 2585
#define IDI_CALENDAR 2680
#define IDI_PRINTER 2720
#define IDI_TRAY 2810
#define IDI_GLOBE 2825
#define IDI_CARD_INDEX 2870
#define IDI_FOLDER 2880
#define IDI_WARNING_TRIANGLE 5300
#define IDI_QUESTION_BUBBLE 5400
#define IDI_STOP_SIGN 5500
#define IDB_TITLE 1000
#define IDB_TOOLBAR 1002
#define IDB_SIDE 1999
// The title picture and the toolbar strip drawn for 125%, 150% and 200%.
#define IDB_TITLE_125 1010
#define IDB_TITLE_150 1011
#define IDB_TITLE_200 1012
#define IDB_TOOLBAR_125 1020
#define IDB_TOOLBAR_150 1021
#define IDB_TOOLBAR_200 1022
// The side picture of the editor and the pages, drawn for the same scales.
#define IDB_SIDE_125 1030
#define IDB_SIDE_150 1031
#define IDB_SIDE_200 1032

// ---- Common UI: box controls ----
#define IDC_BOX_ICON 100
#define IDC_BOX_TEXT 101

// ---- Strings ----
#define IDS_PRODUCT 1000
#define IDS_TITLE_FORMAT 1001
#define IDS_PRODUCT_LONG 1002
#define IDS_EXTENSION 1003
#define IDS_FILE_FILTER 1004
#define IDS_OPEN_CAPTION 1005
#define IDS_SAVE_AS_CAPTION 1007
#define IDS_NEW_CAPTION 1009
#define IDS_PRINT_JOB 1013
#define IDS_NEW_NAME 1017
#define IDS_VERSION 1019
#define IDS_DESCRIPTION 1020
#define IDS_NOTICE 1021
#define IDS_TIP_BASE 1000 // a toolbar button's tip is IDS_TIP_BASE + its command
#define IDS_BAD_TIMEOUT 3007
#define IDS_NO_ACCOUNT_NAME 3008
#define IDS_CONFIRM_DELETE 3009
#define IDS_BAD_RANDOM_SIZE 3010
#define IDS_CONVERT_LEGACY 3011
#define IDS_UNLOCK_LEGACY 3012
#define IDS_BAD_URL 3013
#define IDS_REPLACE_PASSWORD 3014
// A damaged document: more records than a document holds, or a file that
// ends before its last record.
#define IDS_TOO_MANY_RECORDS 3015
#define IDS_FILE_TOO_SHORT 3016

// ---- Options sheet ----
#define IDD_GENERAL_PAGE 2000
// General page
#define IDC_TIMEOUT 101
#define IDC_ALWAYS_SHOW 102
#define IDC_TOOL_TIPS 104
#define IDC_TASK_TRAY 105
#define IDC_AUTO_LOAD 106
#define IDC_DARK_BACKGROUND 107
#define IDC_AUTO_SAVE 109
#define IDC_SOUNDS 110
#define IDC_RANDOM_SIZE 111
#define IDC_CONFIRM_EXIT 112
// Explorer page
#define IDC_DESKTOP_TEXT 101
#define IDC_ADD_DESKTOP 102
#define IDC_REMOVE_DESKTOP 103
#define IDC_START_MENU_TEXT 104
#define IDC_ADD_START_MENU 105
#define IDC_REMOVE_START_MENU 106
#define IDC_STARTUP_TEXT 107
#define IDC_ADD_STARTUP 108
#define IDC_REMOVE_STARTUP 109
// Version page: the five values in their order, and the web-site button
#define IDC_VERSION_FIRST 101
#define IDC_WEB_SITE_BUTTON 6
// Security page
#define IDC_STRONG_PROTECTION 101
#define IDC_CLIPBOARD_CLEAR 102
#define IDC_CLIPBOARD_SECONDS 103
#define IDC_LOCK_IDLE 104
#define IDC_LOCK_MINUTES 105
#define IDC_LOCK_ON_SESSION 106
#define IDC_HIDE_ON_MINIMIZE 107

// Printing refused: margins without room for a line, or no accounts.
#define IDS_PRINT_NO_ROOM 3017
#define IDS_PRINT_EMPTY 3018
#define IDS_CHANGED_OUTSIDE 3019
#define IDS_PROTECTED_DAMAGED 3020
#define IDS_PROTECTED_FAILED 3021
#define IDS_BAD_CLIPBOARD_CLEAR 3022
#define IDS_BAD_LOCK_IDLE 3023
// Texts a classic document cannot keep, and the code page of older ones.
#define IDS_TEXT_NOT_CLASSIC 3024
#define IDS_TEXT_TOO_LONG 3025
#define IDS_UNKNOWN_CODE_PAGE 3026
#define IDS_PASSWORD_NOT_CLASSIC 3027
// A classic file where a protected document was; a key that costs much.
#define IDS_CLASSIC_IN_PLACE 3028
#define IDS_COSTLY_KEY 3029
#define IDS_KEY_BEYOND_32_BIT 3030
#define IDS_DERIVING_KEY 3031
// Another device's copy merged into the open document.
#define IDS_MERGE_SUMMARY 3040
#define IDS_MERGE_KEPT_TWICE 3041
#define IDS_MERGE_NEWER_PASSWORD 3042
#define IDS_MERGE_TOO_MANY 3043
#define IDS_CONFLICT_COPIES 3044
#define IDS_COPY_NOT_RENAMED 3045

// ---- Printing page of the Options sheet ----
#define IDC_TOP_MARGIN 101
#define IDC_LEFT_MARGIN 102
#define IDC_BOTTOM_MARGIN 103
#define IDC_RIGHT_MARGIN 104
#define IDC_HEADER_TEXT 111
#define IDC_SHOW_HEADER 112
#define IDC_CENTER_HEADER 113
#define IDC_FOOTER_TEXT 121
#define IDC_SHOW_FOOTER 122
#define IDC_CENTER_FOOTER 123
