cofferly_pure_sources(
    ${CMAKE_CURRENT_LIST_DIR}/crypto_library.cpp
    ${CMAKE_CURRENT_LIST_DIR}/protected_format.cpp
    ${CMAKE_CURRENT_LIST_DIR}/secret_block.cpp
)
include(${CMAKE_SOURCE_DIR}/cmake/libgcrypt.cmake)
target_link_libraries(cofferly_pure PUBLIC cofferly_gcrypt)
