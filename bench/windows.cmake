# Windows-only benchmarks, run under Wine by tools/bench.sh: the start-up
# launcher, the minimal window program and the feature-equivalent yardstick,
# and the document read and save with their floors inside a real main window.
add_executable(minimal_window WIN32 ${CMAKE_CURRENT_LIST_DIR}/minimal_window.cpp)
target_link_libraries(minimal_window PRIVATE comctl32 user32 gdi32 kernel32)

# What Wine itself costs: a process that ends at once, a plain window painted.
add_executable(quick_exit WIN32 ${CMAKE_CURRENT_LIST_DIR}/quick_exit.cpp)
add_executable(plain_window WIN32 ${CMAKE_CURRENT_LIST_DIR}/plain_window.cpp)
target_link_libraries(plain_window PRIVATE user32 gdi32 kernel32)

# The program's resources (menu, pictures, icons, accelerators), none of its code.
add_executable(startup_yardstick WIN32 ${CMAKE_CURRENT_LIST_DIR}/startup_yardstick.cpp
                                       $<TARGET_OBJECTS:cofferly_res>)
target_include_directories(startup_yardstick PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(startup_yardstick PRIVATE comctl32 user32 gdi32 advapi32 kernel32)

add_executable(startup_timer ${CMAKE_CURRENT_LIST_DIR}/startup_timer.cpp)
target_link_libraries(startup_timer PRIVATE psapi user32 kernel32)

add_executable(document_bench ${CMAKE_CURRENT_LIST_DIR}/document_bench.cpp
                              $<TARGET_OBJECTS:cofferly_res>)
target_link_libraries(document_bench PRIVATE cofferly_win)

add_executable(print_bench ${CMAKE_CURRENT_LIST_DIR}/print_bench.cpp $<TARGET_OBJECTS:cofferly_res>)
target_link_libraries(print_bench PRIVATE cofferly_win)

set_target_properties(minimal_window quick_exit plain_window startup_yardstick startup_timer
                      document_bench print_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

# The start-up broken into its steps, for the program and for the yardstick.
add_executable(startup_steps WIN32 ${CMAKE_CURRENT_LIST_DIR}/startup_steps.cpp
                                   $<TARGET_OBJECTS:cofferly_res>)
target_link_libraries(startup_steps PRIVATE cofferly_win)
add_executable(startup_yardstick_steps WIN32 ${CMAKE_CURRENT_LIST_DIR}/startup_yardstick.cpp
                                             $<TARGET_OBJECTS:cofferly_res>)
target_compile_definitions(startup_yardstick_steps PRIVATE YARDSTICK_STEPS)
target_include_directories(startup_yardstick_steps PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(startup_yardstick_steps PRIVATE comctl32 user32 gdi32 advapi32 kernel32)
set_target_properties(startup_steps startup_yardstick_steps
                      PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

# Started the way the shipped exe is: without debug sections.
foreach(program minimal_window quick_exit plain_window startup_yardstick startup_steps
                startup_yardstick_steps)
    add_custom_command(TARGET ${program} POST_BUILD
                       COMMAND ${CMAKE_OBJCOPY} --strip-debug $<TARGET_FILE:${program}> VERBATIM)
endforeach()

# Every Windows program that tools/bench.sh runs, built by `make bench`; the
# list written beside them lets a test hold the script and this target to
# the same programs.
set(COFFERLY_BENCH_PROGRAMS cofferly minimal_window quick_exit plain_window startup_yardstick
                            startup_timer document_bench print_bench startup_steps
                            startup_yardstick_steps)
add_custom_target(bench_programs DEPENDS ${COFFERLY_BENCH_PROGRAMS})
set(bench_program_files "")
foreach(program ${COFFERLY_BENCH_PROGRAMS})
    string(APPEND bench_program_files "$<TARGET_FILE:${program}>\n")
endforeach()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/bench/bench-programs.txt CONTENT "${bench_program_files}")
