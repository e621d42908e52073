# cofferly-cli: the document commands without the window. The logic lives in
# cofferly_cli_core, which the tests link; the executable is a thin main.
add_library(cofferly_cli_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/account_fields.cpp
    ${CMAKE_CURRENT_LIST_DIR}/account_import.cpp
    ${CMAKE_CURRENT_LIST_DIR}/account_totp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cli_app.cpp
    ${CMAKE_CURRENT_LIST_DIR}/clipboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/command_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/command_words.cpp
    ${CMAKE_CURRENT_LIST_DIR}/csv_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/account_options.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/add.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/analyze.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/clip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/command_setup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/convert.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/diceware.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/edit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/estimate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/export.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/generate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/help.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/import.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/merge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/mv.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/new.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/open.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/passwd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/rm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/search.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/show.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/totp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands/verify.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core_dumps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/companion_files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/interruption_watch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/json_import.cpp
    ${CMAKE_CURRENT_LIST_DIR}/password_generator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pwned_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/password_strength.cpp
    ${CMAKE_CURRENT_LIST_DIR}/record_table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/password_input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/secret_memory.cpp
    $<TARGET_OBJECTS:cofferly_random>
    ${CMAKE_CURRENT_LIST_DIR}/terminal_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_export.cpp
    ${CMAKE_CURRENT_LIST_DIR}/totp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/unicode_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/importers/bitwarden_import.cpp
    ${CMAKE_CURRENT_LIST_DIR}/importers/kdbx_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/importers/kdbx_xml.cpp
    ${CMAKE_CURRENT_LIST_DIR}/importers/native_source.cpp
    ${CMAKE_CURRENT_LIST_DIR}/importers/pwsafe_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/importers/source_table.cpp
)
target_link_libraries(cofferly_cli_core PUBLIC cofferly_pure cofferly_platform_files)

# The EFF's long word list, from Debian's diceware package, built into both
# builds so that the Windows companion needs no file beside it.
find_file(EFF_WORD_LIST wordlist_en_eff.txt
          PATHS /usr/lib/python3/dist-packages/diceware/wordlists NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(READ ${EFF_WORD_LIST} eff_words)
file(WRITE ${CMAKE_BINARY_DIR}/eff_word_list.cpp.in
     "#include \"cli/eff_word_list.h\"\n\nconst char kEffWordList[] = R\"words(${eff_words})words\";\n")
configure_file(${CMAKE_BINARY_DIR}/eff_word_list.cpp.in ${CMAKE_BINARY_DIR}/eff_word_list.cpp
               COPYONLY)
target_sources(cofferly_cli_core PRIVATE ${CMAKE_BINARY_DIR}/eff_word_list.cpp)
# The fault kinds are rendered in one switch without a default: a kind left
# out is an error, not a fallback.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/companion_files.cpp PROPERTIES
                            COMPILE_OPTIONS -Werror=switch)

if(WIN32)
    # The header-only libraries through a folder that holds just theirs: the
    # host's /usr/include must never reach the cross compiler.
    set(cli_include ${CMAKE_BINARY_DIR}/cli-include)
    file(MAKE_DIRECTORY ${cli_include})
    file(CREATE_LINK /usr/include/CLI ${cli_include}/CLI SYMBOLIC)
    file(CREATE_LINK /usr/include/nlohmann ${cli_include}/nlohmann SYMBOLIC)
    target_include_directories(cofferly_cli_core SYSTEM PUBLIC ${cli_include})
    # A KeePass database's XML through the system's XmlLite, loaded from the
    # system folder at the first import of one; gzip through zlib, static.
    target_sources(cofferly_cli_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/importers/xmllite_xml_reader.cpp)
    find_library(ZLIB_STATIC NAMES libz.a REQUIRED)
    target_link_libraries(cofferly_cli_core PUBLIC ${ZLIB_STATIC} uuid)
    # NormalizeString: normaliz.dll, on every Windows since Vista.
    target_link_libraries(cofferly_cli_core PUBLIC cofferly_win32_files bcrypt normaliz user32)
else()
    find_package(CLI11 REQUIRED CONFIG)
    find_package(nlohmann_json 3 REQUIRED CONFIG)
    # Normal form C and case folding; the static library, so
    # that the static program needs nothing installed.
    find_path(UTF8PROC_INCLUDE_DIR utf8proc.h REQUIRED)
    find_library(UTF8PROC_LIBRARY NAMES libutf8proc.a utf8proc REQUIRED)
    target_sources(cofferly_cli_core PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/posix_code_pages.cpp
        ${CMAKE_CURRENT_LIST_DIR}/importers/expat_xml_reader.cpp
    )
    # KeePass databases: gzip and the XML, static like the others.
    find_path(EXPAT_INCLUDE_DIR expat.h REQUIRED)
    find_library(EXPAT_STATIC NAMES libexpat.a REQUIRED)
    find_library(ZLIB_STATIC NAMES libz.a REQUIRED)
    target_link_libraries(cofferly_cli_core PUBLIC ${EXPAT_STATIC} ${ZLIB_STATIC})
    # Password strength by zxcvbn's patterns (Debian's libzxcvbn-dev, with
    # its dictionaries built in); it has no mingw-w64 build.
    find_path(ZXCVBN_INCLUDE_DIR zxcvbn.h REQUIRED)
    # By name: the static program takes libzxcvbn.a, the tests (position-
    # independent, which that archive is not) the shared library.
    find_library(ZXCVBN_STATIC NAMES libzxcvbn.a REQUIRED)
    target_include_directories(cofferly_cli_core SYSTEM PRIVATE ${ZXCVBN_INCLUDE_DIR})
    target_compile_definitions(cofferly_cli_core PRIVATE COFFERLY_ZXCVBN)
    target_link_libraries(cofferly_cli_core PUBLIC zxcvbn m)
    target_include_directories(cofferly_cli_core SYSTEM PUBLIC ${UTF8PROC_INCLUDE_DIR})
    target_link_libraries(cofferly_cli_core PUBLIC CLI11::CLI11 nlohmann_json::nlohmann_json
                                                   ${UTF8PROC_LIBRARY})
endif()

add_executable(cofferly_cli ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(cofferly_cli PRIVATE cofferly_cli_core)
if(WIN32)
    # CommandLineToArgvW: the arguments in UTF-16, to be had as UTF-8.
    target_link_libraries(cofferly_cli PRIVATE shell32)
endif()
set_target_properties(cofferly_cli PROPERTIES OUTPUT_NAME cofferly-cli
                                              RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
if(NOT WIN32 AND NOT COFFERLY_SANITIZE AND NOT COFFERLY_FUZZ)
    # A static program starts in a fraction of the time the dynamic loader
    # takes for libstdc++, and start-up is most of a command's time.
    target_link_options(cofferly_cli PRIVATE -static)
endif()
# Exports scan every byte a few times; -O3 vectorises those loops.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/text_export.cpp PROPERTIES COMPILE_OPTIONS -O3)
