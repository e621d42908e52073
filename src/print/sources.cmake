cofferly_pure_sources(
    ${CMAKE_CURRENT_LIST_DIR}/date_time_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/header_macros.cpp
    ${CMAKE_CURRENT_LIST_DIR}/margin_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/print_layout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/regional_settings.cpp
)
