# The Options sheet and its pages sit above the document and printing.
cofferly_win_sources(
    ${CMAKE_CURRENT_LIST_DIR}/general_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options_sheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/security_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/setup_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shortcuts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/version_page.cpp
)
