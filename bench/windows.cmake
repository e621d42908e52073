# Windows-only benchmarks, run under Wine by tools/bench-startup.sh: the
# start-up yardstick and its launcher, and the document read inside a real
# main window.
add_executable(minimal_window WIN32 ${CMAKE_CURRENT_LIST_DIR}/minimal_window.cpp)
target_link_libraries(minimal_window PRIVATE comctl32 user32 gdi32 kernel32)

add_executable(startup_timer ${CMAKE_CURRENT_LIST_DIR}/startup_timer.cpp)
target_link_libraries(startup_timer PRIVATE user32 kernel32)

add_executable(read_document_bench ${CMAKE_CURRENT_LIST_DIR}/read_document_bench.cpp
                                   $<TARGET_OBJECTS:cofferly_res>)
target_link_libraries(read_document_bench PRIVATE cofferly_win)

add_executable(print_bench ${CMAKE_CURRENT_LIST_DIR}/print_bench.cpp $<TARGET_OBJECTS:cofferly_res>)
target_link_libraries(print_bench PRIVATE cofferly_win)

set_target_properties(minimal_window startup_timer read_document_bench print_bench
                      PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
