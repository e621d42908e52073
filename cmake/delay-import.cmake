# Delay-load import libraries for mingw-w64: a DLL linked through one is
# loaded at the first call into it rather than when the program starts.
# cofferly_delay_import(<name>) makes the library <name>_delay from every
# function the system's import library of <name> names, so that any call the
# code makes into that DLL goes through the delayed import.
function(cofferly_delay_import name)
    # The 32-bit delayed imports binutils 2.40 makes resolve to a null
    # address under Wine: that build links the DLL the ordinary way.
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        add_library(${name}_delay INTERFACE IMPORTED GLOBAL)
        set_target_properties(${name}_delay PROPERTIES INTERFACE_LINK_LIBRARIES ${name})
        return()
    endif()
    find_library(system_${name} ${name} REQUIRED NO_CACHE)
    execute_process(COMMAND ${CMAKE_NM} ${system_${name}} OUTPUT_VARIABLE symbols
                    ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL " I __imp_[A-Za-z0-9_@]+" imports "${symbols}")
    list(TRANSFORM imports REPLACE " I __imp_" "")
    list(REMOVE_DUPLICATES imports)
    list(SORT imports)
    string(TOUPPER ${name} dll)
    string(REPLACE ";" "\n" exports "${imports}")
    set(def ${CMAKE_BINARY_DIR}/${name}_delay.def)
    set(lib ${CMAKE_BINARY_DIR}/lib${name}_delay.a)
    # Written, and the library made, only when the exports change: a new
    # library at every configure would relink every program.
    set(text "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n")
    set(written "")
    if(EXISTS ${def} AND EXISTS ${lib})
        file(READ ${def} written)
    endif()
    if(NOT written STREQUAL text)
        file(WRITE ${def} "${text}")
        # Relative names: dlltool names the library's members and symbols
        # after its output path, which would put the clone's folder into the
        # program.
        execute_process(COMMAND ${CMAKE_DLLTOOL} --input-def ${name}_delay.def --dllname ${dll}.dll
                                --output-delaylib lib${name}_delay.a
                        WORKING_DIRECTORY ${CMAKE_BINARY_DIR} COMMAND_ERROR_IS_FATAL ANY)
    endif()
    add_library(${name}_delay STATIC IMPORTED GLOBAL)
    set_target_properties(${name}_delay PROPERTIES IMPORTED_LOCATION ${lib})
endfunction()
