# The build helpers' own tests (Python), one ctest entry.
if(NOT COFFERLY_SANITIZE)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_test(NAME tools.layers
             COMMAND Python3::Interpreter -B -m unittest discover -s ${CMAKE_CURRENT_LIST_DIR} -p "test_*.py")
    # A reason that no longer names one line and a mutant of it fails
    # `make mutation` an hour in: found here in seconds instead.
    add_test(NAME tools.mutation_reasons
             COMMAND ${CMAKE_COMMAND} -E env COFFERLY_MUTATION_WORK=${CMAKE_BINARY_DIR}/mutation-reasons
                     ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/mutate.py --check-reasons)
endif()
