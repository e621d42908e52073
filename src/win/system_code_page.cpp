/*
 * Asks the system locale for its ANSI code page, with 1252 as the fallback.
 */
#include "win/system_code_page.h"

#include <windows.h>

#include <cstdlib>

uint32_t SystemAnsiCodePage() {
    constexpr uint32_t western = 1252;
    char number[8] = {};
    if (!GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, number, sizeof number))
        return western;
    const auto codePage = static_cast<uint32_t>(strtoul(number, nullptr, 10));
    // A Unicode-only locale reports 0.
    return codePage == 0 || codePage == CP_UTF8 ? western : codePage;
}
