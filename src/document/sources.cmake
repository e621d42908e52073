include(${CMAKE_CURRENT_LIST_DIR}/store/sources.cmake)
cofferly_pure_sources(
    ${CMAKE_CURRENT_LIST_DIR}/calendar_names.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_property_texts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_cost.cpp
)
cofferly_win_sources(
    ${CMAKE_CURRENT_LIST_DIR}/access_password.cpp
    ${CMAKE_CURRENT_LIST_DIR}/changed_outside.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_base.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_commands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_key.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_events.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_merging.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_dialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_properties.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_cost_question.cpp
    ${CMAKE_CURRENT_LIST_DIR}/locked_pages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/outside_change.cpp
    ${CMAKE_CURRENT_LIST_DIR}/remembered_protection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_changes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_document.cpp
    ${CMAKE_CURRENT_LIST_DIR}/three_answer_box.cpp
    ${CMAKE_CURRENT_LIST_DIR}/typed_password.cpp
    ${CMAKE_CURRENT_LIST_DIR}/work_area.cpp
)

include(${CMAKE_CURRENT_LIST_DIR}/store/platform/sources.cmake)

# The store's file operations and code pages on Win32, shared by the program
# and the Windows companion, which links nothing else of the window.
if(WIN32)
    add_library(cofferly_win32_files STATIC ${CMAKE_CURRENT_LIST_DIR}/win32_code_page_converter.cpp)
    target_link_libraries(cofferly_win32_files PUBLIC cofferly_platform_files)
    target_compile_options(cofferly_win32_files PRIVATE ${COFFERLY_STRICT_OPTIONS})
    target_compile_definitions(cofferly_win32_files PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX
                                                            _WIN32_WINNT=0x0601 STRICT)
    target_link_libraries(cofferly_win PUBLIC cofferly_win32_files)
endif()
