target_sources(wine_support PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/temp_folder.cpp
)
target_sources(wine_support PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/dialog_driver.cpp
)
target_sources(wine_support PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/memory_scan.cpp
)
