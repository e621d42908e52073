# The picture tour of tools/screenshot.sh, built from the program's own code.
add_executable(screenshot_tour EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/screenshot_tour.cpp
                                $<TARGET_OBJECTS:cofferly_res>)
target_link_libraries(screenshot_tour PRIVATE cofferly_win)
target_compile_options(screenshot_tour PRIVATE ${COFFERLY_STRICT_OPTIONS})
