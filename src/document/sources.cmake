cofferly_pure_sources(
    ${CMAKE_CURRENT_LIST_DIR}/calendar_names.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cipher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cipher_keys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_format.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_property_texts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/password_digest.cpp
)
# The cipher is the one hot loop; -O3 lets the compiler vectorise it.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/cipher.cpp PROPERTIES COMPILE_OPTIONS -O3)
cofferly_win_sources(
    ${CMAKE_CURRENT_LIST_DIR}/access_password.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_commands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_events.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_file_calls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_dialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_properties.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_changes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_document.cpp
    ${CMAKE_CURRENT_LIST_DIR}/work_area.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/store/sources.cmake)
