cofferly_native_tests(
    ${CMAKE_CURRENT_LIST_DIR}/file_paths_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_sizes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_ops_test.cpp
)
