# The build helpers' own tests (Python), one ctest entry.
if(NOT COFFERLY_SANITIZE)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_test(NAME tools.layers
             COMMAND Python3::Interpreter -B -m unittest discover -s ${CMAKE_CURRENT_LIST_DIR} -p "test_*.py")
endif()
