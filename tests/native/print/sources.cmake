cofferly_native_tests(
    ${CMAKE_CURRENT_LIST_DIR}/header_macros_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/margin_text_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/print_layout_test.cpp
)
