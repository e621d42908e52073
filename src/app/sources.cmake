set(COFFERLY_MAIN_SOURCE ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
cofferly_win_sources(
    ${CMAKE_CURRENT_LIST_DIR}/app_values.cpp
)
