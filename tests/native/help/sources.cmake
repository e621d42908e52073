# The help tools are Python: their tests run as one ctest entry (not twice
# under the sanitizer build, which changes nothing for them).
if(NOT COFFERLY_SANITIZE)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_test(NAME help.tools
             COMMAND Python3::Interpreter -B -m unittest discover -s ${CMAKE_CURRENT_LIST_DIR} -p "test_*.py")
    set_tests_properties(help.tools PROPERTIES
        ENVIRONMENT "PYTHONPATH=${CMAKE_SOURCE_DIR}/tools/help:${CMAKE_CURRENT_LIST_DIR}:${CMAKE_SOURCE_DIR}/tests/wine/help")
endif()
