cofferly_native_tests(
    ${CMAKE_CURRENT_LIST_DIR}/account_commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/csv_import_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fixture_documents.cpp
    ${CMAKE_CURRENT_LIST_DIR}/import_command_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/import_layouts_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/native_import_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/store_safety_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/record_table_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/script_texts_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_export_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/write_commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/write_lock_test.cpp
)
target_link_libraries(native_tests PRIVATE cofferly_cli_core)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/commands_test.cpp PROPERTIES
    COMPILE_DEFINITIONS COFFERLY_FUZZ_CORPUS="${CMAKE_SOURCE_DIR}/tests/fuzz/corpus")

# A companion write that stops itself at a chosen step, for the kill matrix.
add_executable(stopping_writer ${CMAKE_CURRENT_LIST_DIR}/stopping_writer.cpp)
target_link_libraries(stopping_writer PRIVATE cofferly_cli_core test_support)
add_dependencies(native_tests stopping_writer)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/store_safety_test.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS COFFERLY_STOPPING_WRITER="$<TARGET_FILE:stopping_writer>")
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/import_layouts_test.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS COFFERLY_SAMPLES="${CMAKE_CURRENT_LIST_DIR}/samples")

# The program itself, for what only its own main decides (signals).
add_dependencies(native_tests cofferly_cli)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/commands_test.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS COFFERLY_CLI_PROGRAM="$<TARGET_FILE:cofferly_cli>")
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/native_import_test.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS COFFERLY_SAMPLES="${CMAKE_CURRENT_LIST_DIR}/samples")
