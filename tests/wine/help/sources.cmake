# The Wine test opens the program's cofferly.hlp and a large generated file.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(large_help ${CMAKE_CURRENT_BINARY_DIR}/help-large.hlp)
file(GLOB help_tool CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/help/*.py)
add_custom_command(OUTPUT ${large_help}
    COMMAND Python3::Interpreter -B ${CMAKE_CURRENT_LIST_DIR}/make_large_help.py ${large_help}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_large_help.py ${help_tool} VERBATIM)
add_custom_target(wine_help_large DEPENDS ${large_help})

cofferly_wine_test(help ${CMAKE_CURRENT_LIST_DIR}/help_file_test.cpp)
add_dependencies(wine_help_tests cofferly_help wine_help_large)
