# cofferly.hlp and the HTML guide cofferly.html beside cofferly.exe, written
# from the topics in docs/help and the pictures in docs.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB COFFERLY_HELP_TOPICS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/help/*.txt)
file(GLOB COFFERLY_HELP_TOOL CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/help/*.py)
file(GLOB COFFERLY_HELP_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.png)
set(COFFERLY_HELP_FILE ${CMAKE_BINARY_DIR}/cofferly.hlp)
set(COFFERLY_GUIDE_FILE ${CMAKE_BINARY_DIR}/cofferly.html)
add_custom_command(OUTPUT ${COFFERLY_HELP_FILE} ${COFFERLY_GUIDE_FILE}
    COMMAND Python3::Interpreter -B ${CMAKE_SOURCE_DIR}/tools/help/make_help.py
            ${CMAKE_SOURCE_DIR}/docs/help --hlp ${COFFERLY_HELP_FILE} --html ${COFFERLY_GUIDE_FILE}
            --contexts-header ${CMAKE_SOURCE_DIR}/src/ui/help_topic.h --context-names kHelp\\w+
    DEPENDS ${COFFERLY_HELP_TOPICS} ${COFFERLY_HELP_TOOL} ${COFFERLY_HELP_PICTURES}
            ${CMAKE_SOURCE_DIR}/src/ui/help_topic.h
    COMMENT "Writing the help file cofferly.hlp and the guide cofferly.html" VERBATIM)
add_custom_target(cofferly_help ALL DEPENDS ${COFFERLY_HELP_FILE})
