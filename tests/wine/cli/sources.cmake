cofferly_wine_test(cli
    ${CMAKE_CURRENT_LIST_DIR}/cli_cross_check_test.cpp
)
target_link_libraries(wine_cli_tests PRIVATE wine_document_support cofferly_cli_core)
target_compile_definitions(wine_cli_tests PRIVATE
    COFFERLY_SAMPLES="Z:${CMAKE_SOURCE_DIR}/tests/native/cli/samples")
