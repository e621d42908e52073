cofferly_native_tests(
    ${CMAKE_CURRENT_LIST_DIR}/handed_path_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/form_layout_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu_state_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_rules_test.cpp
)
