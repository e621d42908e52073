cofferly_win_sources(
    ${CMAKE_CURRENT_LIST_DIR}/account_list.cpp
)
# Stand-in until the timed display arrives.
cofferly_win_sources(
    ${CMAKE_CURRENT_LIST_DIR}/hide_timer_standin.cpp
)
cofferly_pure_sources(
    ${CMAKE_CURRENT_LIST_DIR}/random_password.cpp
)
