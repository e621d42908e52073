cofferly_native_tests(
    ${CMAKE_CURRENT_LIST_DIR}/account_commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/account_fields_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/command_support_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/import_results_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/csv_import_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fixture_documents.cpp
    ${CMAKE_CURRENT_LIST_DIR}/import_command_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/import_layouts_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/keepassxc_habits_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/merge_command_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/native_import_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/store_safety_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/record_table_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/script_texts_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pwned_list_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session_health_test.cpp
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
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/native_import_test.cpp
                    ${CMAKE_CURRENT_LIST_DIR}/import_results_test.cpp
                    ${CMAKE_CURRENT_LIST_DIR}/pwned_list_test.cpp
                    ${CMAKE_CURRENT_LIST_DIR}/session_health_test.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS COFFERLY_SAMPLES="${CMAKE_CURRENT_LIST_DIR}/samples")

# One document changed on two devices while apart, through two real
# Syncthing instances on 127.0.0.1; the script stops them by their process
# ids and gives up before this timeout.
find_program(SYNCTHING syncthing)
if(SYNCTHING AND NOT COFFERLY_SANITIZE)
    add_test(NAME sync.companion_merge
             COMMAND python3 -B ${CMAKE_CURRENT_LIST_DIR}/sync_conflict_merge.py
                     $<TARGET_FILE:cofferly_cli> ${CMAKE_SOURCE_DIR}/tools/sync-pair.py)
    set_tests_properties(sync.companion_merge PROPERTIES TIMEOUT 240 LABELS sync)
endif()
