target_sources(wine_support PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/temp_folder.cpp
)
target_sources(wine_support PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/box_answers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_driver.cpp
)
target_sources(wine_support PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/memory_scan.cpp
)
# The fixtures several suites share: a main window in the test process and a
# settings root of each test's own.
target_sources(wine_support PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/shell_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_fixture.cpp
)
target_sources(wine_support PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/text_fit.cpp
)
