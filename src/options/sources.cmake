# The Options sheet and its pages sit above the document and printing.
cofferly_win_sources(
    ${CMAKE_CURRENT_LIST_DIR}/show_options_standin.cpp
)
