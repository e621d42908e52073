cofferly_win_sources(
    ${CMAKE_CURRENT_LIST_DIR}/account_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/account_editor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/account_commands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/system_random.cpp
)
cofferly_pure_sources(
    ${CMAKE_CURRENT_LIST_DIR}/random_password.cpp
    ${CMAKE_CURRENT_LIST_DIR}/account_order.cpp
)
if(WIN32)
    target_link_libraries(cofferly_win PUBLIC bcrypt)
endif()
