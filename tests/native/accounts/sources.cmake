cofferly_native_tests(
    ${CMAKE_CURRENT_LIST_DIR}/account_order_test.cpp
)
