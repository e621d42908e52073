cofferly_native_tests(
    ${CMAKE_CURRENT_LIST_DIR}/random_password_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/account_order_test.cpp
)
