cofferly_wine_test(cli
    ${CMAKE_CURRENT_LIST_DIR}/cli_cross_check_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../document/document_fixture.cpp
)
target_link_libraries(wine_cli_tests PRIVATE cofferly_cli_core)
