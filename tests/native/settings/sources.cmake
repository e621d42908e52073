cofferly_native_tests(
    ${CMAKE_CURRENT_LIST_DIR}/protected_places_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/registration_texts_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_root_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_rules_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stored_values_test.cpp
)
