cofferly_wine_test(print
    ${CMAKE_CURRENT_LIST_DIR}/print_queue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/print_document_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/printing_page_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/regional_profile_test.cpp
)

# Private CUPS queues writing PDF files: the suite prints on a real printer.
set(COFFERLY_PRINT_QUEUE ${CMAKE_BINARY_DIR}/print-queue)
set(COFFERLY_PRINT_TOOL ${CMAKE_SOURCE_DIR}/tools/print-queue.sh)
add_test(NAME ${WINE}.print_queue.start COMMAND ${COFFERLY_PRINT_TOOL} start ${COFFERLY_PRINT_QUEUE})
add_test(NAME ${WINE}.print_queue.stop COMMAND ${COFFERLY_PRINT_TOOL} stop ${COFFERLY_PRINT_QUEUE})
set_tests_properties(${WINE}.print_queue.start PROPERTIES FIXTURES_SETUP ${WINE}_print_queue)
set_tests_properties(${WINE}.print_queue.stop PROPERTIES FIXTURES_CLEANUP ${WINE}_print_queue)
set_tests_properties(${WINE}.print PROPERTIES FIXTURES_REQUIRED ${WINE}_print_queue
    ENVIRONMENT "CUPS_SERVER=${COFFERLY_PRINT_QUEUE}/cups.sock;COFFERLY_PRINT_QUEUE=${COFFERLY_PRINT_QUEUE};COFFERLY_PRINT_TOOL=${COFFERLY_PRINT_TOOL}")
