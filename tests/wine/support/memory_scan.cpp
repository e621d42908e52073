/*
 * Counts the places where a text lies in the process's own writable memory. The caller passes the
 * text scrambled, and each memory byte is scrambled for the comparison, so the search never builds
 * the plain text it is looking for.
 */
#include "wine/support/memory_scan.h"

#include <windows.h>

#include <cstring>

std::string Scramble(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        c = static_cast<char>(c ^ kScramble);
    return out;
}

std::string Scramble(const char* text) {
    std::string out(std::strlen(text), '\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(text[i] ^ kScramble);
    return out;
}

namespace {

bool MatchesAt(const unsigned char* bytes, const std::string& scrambled, size_t step) {
    for (size_t k = 0; k < scrambled.size(); ++k) {
        if ((bytes[k * step] ^ kScramble) != static_cast<unsigned char>(scrambled[k]))
            return false;
        // A 16-bit character matches only with a zero high byte, so "A" must be stored as 41 00.
        if (step == 2 && bytes[k * 2 + 1] != 0)
            return false;
    }
    return true;
}

} // namespace

int CountInWritableMemory(const std::string& scrambled, bool wide) {
    const size_t step = wide ? 2 : 1;
    const size_t span = scrambled.size() * step;
    int found = 0;
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    auto* at = static_cast<unsigned char*>(system.lpMinimumApplicationAddress);
    MEMORY_BASIC_INFORMATION region;
    while (at < system.lpMaximumApplicationAddress &&
           VirtualQuery(at, &region, sizeof region) == sizeof region) {
        const DWORD writable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE;
        // Reading a guard page would raise an exception, so those regions are skipped.
        if (region.State == MEM_COMMIT && (region.Protect & writable) &&
            !(region.Protect & PAGE_GUARD)) {
            auto* bytes = static_cast<const unsigned char*>(region.BaseAddress);
            // The bound keeps a match from reading past the region's end.
            for (size_t i = 0; i + span <= region.RegionSize; ++i) {
                if (MatchesAt(bytes + i, scrambled, step))
                    ++found;
            }
        }
        // Moves on by whole regions, including those not searched.
        at = static_cast<unsigned char*>(region.BaseAddress) + region.RegionSize;
    }
    return found;
}
