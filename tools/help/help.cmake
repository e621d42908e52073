# cofferly.hlp beside cofferly.exe, written from the topics in docs/help.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB COFFERLY_HELP_TOPICS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/help/*.txt)
file(GLOB COFFERLY_HELP_TOOL CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/help/*.py)
set(COFFERLY_HELP_FILE ${CMAKE_BINARY_DIR}/cofferly.hlp)
add_custom_command(OUTPUT ${COFFERLY_HELP_FILE}
    COMMAND Python3::Interpreter -B ${CMAKE_SOURCE_DIR}/tools/help/make_help.py
            ${CMAKE_SOURCE_DIR}/docs/help --hlp ${COFFERLY_HELP_FILE}
            --contexts-header ${CMAKE_SOURCE_DIR}/src/ui/help_topic.h --context-names kHelp\\w+
    DEPENDS ${COFFERLY_HELP_TOPICS} ${COFFERLY_HELP_TOOL} ${CMAKE_SOURCE_DIR}/src/ui/help_topic.h
    COMMENT "Writing the help file cofferly.hlp" VERBATIM)
add_custom_target(cofferly_help ALL DEPENDS ${COFFERLY_HELP_FILE})
