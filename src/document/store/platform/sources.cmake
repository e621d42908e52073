# The store's file operations on each platform, side by side: Win32 for the
# program and the Windows companion, POSIX for the native companion. Only
# these files of the store touch the platform.
if(WIN32)
    add_library(cofferly_platform_files STATIC ${CMAKE_CURRENT_LIST_DIR}/win32_file_operations.cpp)
    target_compile_definitions(cofferly_platform_files PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX
                                                               _WIN32_WINNT=0x0601 STRICT)
else()
    add_library(cofferly_platform_files STATIC ${CMAKE_CURRENT_LIST_DIR}/posix_file_operations.cpp)
endif()
target_link_libraries(cofferly_platform_files PUBLIC cofferly_pure)
target_compile_options(cofferly_platform_files PRIVATE ${COFFERLY_STRICT_OPTIONS})
