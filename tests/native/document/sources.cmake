cofferly_native_tests(
    ${CMAKE_CURRENT_LIST_DIR}/cipher_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_format_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_property_texts_test.cpp
)
