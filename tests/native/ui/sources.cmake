cofferly_native_tests(
    ${CMAKE_CURRENT_LIST_DIR}/message_table_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_template_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/help_viewer_test.cpp
)
