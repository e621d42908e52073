# libgcrypt with libgpg-error, both static in both builds: the Windows exe
# stays one file and the native companion stays a static program. Only the
# objects that call it pull it in, so a program that never opens a protected
# document carries none of it.
find_path(GCRYPT_INCLUDE_DIR gcrypt.h REQUIRED)
find_library(GCRYPT_LIBRARY NAMES libgcrypt.a REQUIRED)
find_library(GPG_ERROR_LIBRARY NAMES libgpg-error.a REQUIRED)
add_library(cofferly_gcrypt INTERFACE)
target_include_directories(cofferly_gcrypt SYSTEM INTERFACE ${GCRYPT_INCLUDE_DIR})
target_link_libraries(cofferly_gcrypt INTERFACE ${GCRYPT_LIBRARY} ${GPG_ERROR_LIBRARY})
if(WIN32)
    # libgpg-error's socket calls are never made here; delayed, ws2_32 is
    # not loaded at all.
    cofferly_delay_import(ws2_32)
    target_link_libraries(cofferly_gcrypt INTERFACE ws2_32_delay)
endif()
