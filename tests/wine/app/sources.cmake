cofferly_wine_test(app
    ${CMAKE_CURRENT_LIST_DIR}/commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dpi_scale_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/exit_tray_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/greyed_commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/main_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/splash_startup_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_open_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_mends_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_lock_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_handover_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/wine/document/file_commands_fixture.cpp
)
target_link_libraries(wine_app_tests PRIVATE wine_document_support)
