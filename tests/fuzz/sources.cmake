add_executable(document_reader_fuzzer ${CMAKE_CURRENT_LIST_DIR}/document_reader_fuzzer.cpp)
target_link_libraries(document_reader_fuzzer PRIVATE test_support)
target_link_options(document_reader_fuzzer PRIVATE -fsanitize=fuzzer)
# New inputs go to the build tree; the committed seeds stay as they are.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-corpus)
add_test(NAME fuzz.document_reader
         COMMAND document_reader_fuzzer -max_total_time=5 -timeout=10 -rss_limit_mb=2048
                 ${CMAKE_BINARY_DIR}/fuzz-corpus ${CMAKE_CURRENT_LIST_DIR}/corpus/document_reader)

# The other pure parsers; each keeps its own new inputs.
foreach(target header_macros margin_text command_line protected_reader)
    add_executable(${target}_fuzzer ${CMAKE_CURRENT_LIST_DIR}/${target}_fuzzer.cpp)
    target_link_libraries(${target}_fuzzer PRIVATE cofferly_pure)
    target_link_options(${target}_fuzzer PRIVATE -fsanitize=fuzzer)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-corpus-${target})
    add_test(NAME fuzz.${target}
             COMMAND ${target}_fuzzer -max_total_time=5 -timeout=10 -rss_limit_mb=2048
                     ${CMAKE_BINARY_DIR}/fuzz-corpus-${target} ${CMAKE_CURRENT_LIST_DIR}/corpus/${target})
endforeach()

add_executable(csv_import_fuzzer ${CMAKE_CURRENT_LIST_DIR}/csv_import_fuzzer.cpp)
target_link_libraries(csv_import_fuzzer PRIVATE cofferly_cli_core)
target_link_options(csv_import_fuzzer PRIVATE -fsanitize=fuzzer)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-corpus-csv)
add_test(NAME fuzz.csv_import
         COMMAND csv_import_fuzzer -max_total_time=5 -timeout=10 -rss_limit_mb=2048
                 ${CMAKE_BINARY_DIR}/fuzz-corpus-csv ${CMAKE_CURRENT_LIST_DIR}/corpus/csv_import)

# The KeePass reader: its outer layers at small derivation costs, and the
# mapping of its XML.
foreach(target kdbx_outer kdbx_xml)
    add_executable(${target}_fuzzer ${CMAKE_CURRENT_LIST_DIR}/${target}_fuzzer.cpp)
    target_link_libraries(${target}_fuzzer PRIVATE cofferly_cli_core)
    target_link_options(${target}_fuzzer PRIVATE -fsanitize=fuzzer)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-corpus-${target})
    add_test(NAME fuzz.${target}
             COMMAND ${target}_fuzzer -max_total_time=5 -timeout=10 -rss_limit_mb=2048
                     ${CMAKE_BINARY_DIR}/fuzz-corpus-${target} ${CMAKE_CURRENT_LIST_DIR}/corpus/${target})
endforeach()
