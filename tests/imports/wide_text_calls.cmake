# Fails when PROGRAM imports a GDI or user32 text call in its A form: those
# read the system's code page whatever the manifest says, so every text the
# program draws or measures itself goes through the W form.
#   cmake -DOBJDUMP=... -DPROGRAM=... -P wide_text_calls.cmake
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE imports
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT imports MATCHES "DrawTextW")
    message(FATAL_ERROR "${PROGRAM}: no import table read (DrawTextW missing)")
endif()
set(found)
foreach(call TextOutA ExtTextOutA DrawTextA DrawTextExA GetTextExtentPoint32A
             GetTextExtentPointA GetTextExtentExPointA TabbedTextOutA GetTabbedTextExtentA)
    if(imports MATCHES "[ \t]${call}\n")
        list(APPEND found ${call})
    endif()
endforeach()
if(found)
    message(FATAL_ERROR "${PROGRAM} imports ${found}")
endif()
