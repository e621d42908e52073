// The system's own ANSI code page, whatever the program's manifest makes
// GetACP() say: what an older release wrote its documents in. 1252 where
// the system's is UTF-8.
#pragma once
#include <cstdint>

uint32_t SystemAnsiCodePage();
