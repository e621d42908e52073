#include "settings/protected_places.h"

#include <cinttypes>
#include <cstdio>

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SamePath(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

bool SameFile(const ProtectedPlace& a, const ProtectedPlace& b) {
    const bool known = a.volume != 0 || a.index != 0;
    return known && a.volume == b.volume && a.index == b.index;
}

bool Matches(const ProtectedPlace& kept, const ProtectedPlace& place) {
    return SamePath(kept.path, place.path) || SameFile(kept, place);
}

// A hex number and the blank after it.
bool ReadHex(const std::string& text, size_t& at, uint64_t& value) {
    value = 0;
    const size_t start = at;
    for (; at < text.size() && text[at] != ' '; ++at) {
        const char c = Lower(text[at]);
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0 || at - start >= 16)
            return false;
        value = value << 4 | static_cast<uint64_t>(digit);
    }
    if (at == start || at == text.size())
        return false;
    ++at;
    return true;
}

} // namespace

std::string EncodeProtectedPlace(const ProtectedPlace& place) {
    char numbers[40];
    snprintf(numbers, sizeof numbers, "%" PRIx64 " %" PRIx64 " ", place.volume, place.index);
    return numbers + place.path;
}

bool DecodeProtectedPlace(const std::string& text, ProtectedPlace& place) {
    size_t at = 0;
    ProtectedPlace read;
    if (!ReadHex(text, at, read.volume) || !ReadHex(text, at, read.index) || at == text.size())
        return false;
    read.path = text.substr(at);
    place = read;
    return true;
}

bool RememberProtectedPlace(std::vector<ProtectedPlace>& places, const ProtectedPlace& place) {
    if (!places.empty() && places.front().path == place.path &&
        places.front().volume == place.volume && places.front().index == place.index)
        return false;
    std::vector<ProtectedPlace> kept{place};
    for (const ProtectedPlace& old : places)
        if (!SamePath(old.path, place.path) && kept.size() < kMaxProtectedPlaces)
            kept.push_back(old);
    places.swap(kept);
    return true;
}

bool ProtectedPlaceKnown(const std::vector<ProtectedPlace>& places, const ProtectedPlace& place) {
    for (const ProtectedPlace& kept : places)
        if (Matches(kept, place))
            return true;
    return false;
}
