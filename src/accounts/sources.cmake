cofferly_win_sources(
    ${CMAKE_CURRENT_LIST_DIR}/account_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/account_editor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/account_commands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/clipboard_clearing.cpp
)
cofferly_pure_sources(
    ${CMAKE_CURRENT_LIST_DIR}/random_password.cpp
    ${CMAKE_CURRENT_LIST_DIR}/account_order.cpp
)
# The platform's random source, one for the window and the companion; each
# program links the system library itself (the window loads it late).
add_library(cofferly_random OBJECT ${CMAKE_CURRENT_LIST_DIR}/system_random.cpp)
target_include_directories(cofferly_random PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(cofferly_random PRIVATE ${COFFERLY_STRICT_OPTIONS})
if(WIN32)
    target_sources(cofferly_win PRIVATE $<TARGET_OBJECTS:cofferly_random>)
endif()
