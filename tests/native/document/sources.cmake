cofferly_native_tests(
    ${CMAKE_CURRENT_LIST_DIR}/cipher_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/crypto_library_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_format_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_merge_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_property_texts_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_cost_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/protected_format_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/protected_vectors_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/secret_block_test.cpp
)
cofferly_native_tests(${CMAKE_CURRENT_LIST_DIR}/golden_test.cpp)
target_compile_definitions(native_tests PRIVATE COFFERLY_GOLDEN_DIR="${CMAKE_SOURCE_DIR}/tests/golden")
# Rewrites the golden files; run only when the format is meant to change.
add_executable(make_golden EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tests/golden/make_golden.cpp)
target_link_libraries(make_golden PRIVATE cofferly_pure)
target_include_directories(make_golden PRIVATE ${CMAKE_SOURCE_DIR}/tests)
cofferly_native_tests(${CMAKE_CURRENT_LIST_DIR}/damaged_images_test.cpp
                      ${CMAKE_CURRENT_LIST_DIR}/store_gaps_test.cpp
                      ${CMAKE_CURRENT_LIST_DIR}/document_store_test.cpp
                      ${CMAKE_CURRENT_LIST_DIR}/store_texts_test.cpp
                      ${CMAKE_CURRENT_LIST_DIR}/text_encoding_test.cpp)
