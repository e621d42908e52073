cofferly_pure_sources(
    ${CMAKE_CURRENT_LIST_DIR}/file_paths.cpp
)
cofferly_win_sources(
    ${CMAKE_CURRENT_LIST_DIR}/file_checks.cpp
)
