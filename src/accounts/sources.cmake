cofferly_win_sources(
    ${CMAKE_CURRENT_LIST_DIR}/account_list.cpp
)
cofferly_pure_sources(
    ${CMAKE_CURRENT_LIST_DIR}/random_password.cpp
)
