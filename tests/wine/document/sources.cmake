# The document fixture and the failing file operations, compiled once for
# every suite that reads or writes documents.
add_library(wine_document_support STATIC ${CMAKE_CURRENT_LIST_DIR}/document_fixture.cpp
                                         ${CMAKE_CURRENT_LIST_DIR}/failing_file_operations.cpp)
target_link_libraries(wine_document_support PUBLIC wine_support)
target_compile_options(wine_document_support PRIVATE ${COFFERLY_STRICT_OPTIONS})

cofferly_wine_test(document
    ${CMAKE_CURRENT_LIST_DIR}/access_password_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_file_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_kind_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_properties_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/template_check.cpp
    ${CMAKE_CURRENT_LIST_DIR}/damaged_files_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/write_failures_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/work_area_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_base_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kill_matrix_test.cpp
)
target_link_libraries(wine_document_tests PRIVATE wine_document_support)

# A write of its own process that ends itself at a chosen step, for the kill
# matrix; found beside the suite's exe.
add_executable(wine_stopping_writer ${CMAKE_CURRENT_LIST_DIR}/stopping_writer.cpp)
target_link_libraries(wine_stopping_writer PRIVATE cofferly_cli_core test_support)
target_compile_options(wine_stopping_writer PRIVATE ${COFFERLY_STRICT_OPTIONS})
add_dependencies(wine_document_tests wine_stopping_writer)

# A tiny tmpfs reached through Wine's Z: drive, for the full-disk case.
set(COFFERLY_SMALL_DISK ${CMAKE_BINARY_DIR}/small-disk)
add_test(NAME ${WINE}.small_disk.mount COMMAND ${CMAKE_SOURCE_DIR}/tools/small-disk.sh mount ${COFFERLY_SMALL_DISK})
add_test(NAME ${WINE}.small_disk.umount COMMAND ${CMAKE_SOURCE_DIR}/tools/small-disk.sh umount ${COFFERLY_SMALL_DISK})
set_tests_properties(${WINE}.small_disk.mount PROPERTIES FIXTURES_SETUP ${WINE}_small_disk)
set_tests_properties(${WINE}.small_disk.umount PROPERTIES FIXTURES_CLEANUP ${WINE}_small_disk)
set_tests_properties(${WINE}.document PROPERTIES FIXTURES_REQUIRED ${WINE}_small_disk
                     ENVIRONMENT COFFERLY_FULL_DISK=${COFFERLY_SMALL_DISK})

cofferly_wine_test(file_commands
    ${CMAKE_CURRENT_LIST_DIR}/file_commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_commands_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/changed_outside_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/merge_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/linked_document_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_path_failures_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/secrets_at_rest_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/protected_document_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/any_script_test.cpp
)
target_link_libraries(wine_file_commands_tests PRIVATE wine_document_support)
target_compile_definitions(wine_file_commands_tests PRIVATE COFFERLY_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# The known answers of the protected format's primitives and its refusals,
# run by the static mingw-w64 libgcrypt: the native suite's own files.
cofferly_wine_test(protected_vectors
    ${CMAKE_SOURCE_DIR}/tests/native/document/protected_vectors_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/native/document/protected_format_test.cpp
)
