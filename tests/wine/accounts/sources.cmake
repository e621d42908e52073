cofferly_wine_test(accounts
    ${CMAKE_CURRENT_LIST_DIR}/../app/shell_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/account_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/timed_display_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sort_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editor_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/account_commands_test.cpp
)
