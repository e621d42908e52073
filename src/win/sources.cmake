# The base every subsystem builds on; it knows none of them.
cofferly_pure_sources(
    ${CMAKE_CURRENT_LIST_DIR}/dpi_scale.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_paths.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_sizes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/placement_rules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_ops.cpp
)
cofferly_win_sources(
    ${CMAKE_CURRENT_LIST_DIR}/app_values.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_checks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/handles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/system_code_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utf8_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_dpi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_services.cpp
)
