# The document store: the file formats, their ciphers and keys, and the read
# and the write over a small file-operations interface. Nothing here touches
# the platform; the operations come from the caller.
cofferly_pure_sources(
    ${CMAKE_CURRENT_LIST_DIR}/cipher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cipher_keys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/crypto_library.cpp
    ${CMAKE_CURRENT_LIST_DIR}/conflict_copies.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_format.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_merge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/document_read.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_write.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_identity.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_operations.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_steps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/header_in_memory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/password_digest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/protected_format.cpp
    ${CMAKE_CURRENT_LIST_DIR}/record_codec.cpp
    ${CMAKE_CURRENT_LIST_DIR}/record_fields.cpp
    ${CMAKE_CURRENT_LIST_DIR}/safe_write.cpp
    ${CMAKE_CURRENT_LIST_DIR}/secret_block.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_encoding.cpp
    ${CMAKE_CURRENT_LIST_DIR}/write_lock.cpp
)
# The cipher is the one hot loop; -O3 lets the compiler vectorise it.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/cipher.cpp PROPERTIES COMPILE_OPTIONS -O3)
include(${CMAKE_SOURCE_DIR}/cmake/libgcrypt.cmake)
target_link_libraries(cofferly_pure PUBLIC cofferly_gcrypt)
