cofferly_wine_test(document
    ${CMAKE_CURRENT_LIST_DIR}/file_checks_test.cpp
)
