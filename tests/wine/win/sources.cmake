cofferly_wine_test(win
    ${CMAKE_CURRENT_LIST_DIR}/file_checks_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/font_links_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utf8_text_test.cpp
)
