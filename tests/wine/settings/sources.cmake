cofferly_wine_test(settings
    ${CMAKE_CURRENT_LIST_DIR}/settings_io_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_store_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_registration_test.cpp
)
