# The stand-in browser that Wine's winebrowser runs in the web-site test: it
# logs the address it was given beside itself.
set(COFFERLY_LOG_BROWSER ${CMAKE_CURRENT_BINARY_DIR}/options-log-browser.sh)
file(WRITE ${COFFERLY_LOG_BROWSER} "#!/bin/sh\nprintf '%s\\n' \"$1\" >>\"$0.log\"\n")
file(CHMOD ${COFFERLY_LOG_BROWSER} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

cofferly_wine_test(options
    ${CMAKE_CURRENT_LIST_DIR}/options_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options_sheet_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_texts_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/security_page_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shortcuts_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/version_help_test.cpp
)
target_compile_definitions(wine_options_tests PRIVATE COFFERLY_LOG_BROWSER="${COFFERLY_LOG_BROWSER}")
