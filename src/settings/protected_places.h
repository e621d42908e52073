// The documents the user has had protected, so that a classic file found in
// the place of one is questioned before it opens: each by its path and the
// identity of its file (volume and index), the latest first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ProtectedPlace {
    std::string path;
    uint64_t volume = 0;
    uint64_t index = 0; // 0 with volume 0: the file's identity is not known
};

enum : size_t { kMaxProtectedPlaces = 64 };

// One place as the settings hold it: the volume and index in hex, then the
// path, separated by blanks.
std::string EncodeProtectedPlace(const ProtectedPlace& place);
bool DecodeProtectedPlace(const std::string& text, ProtectedPlace& place);

// Puts the place first, in place of any entry of the same path, and drops the oldest beyond
// kMaxProtectedPlaces. False when the list was already so.
bool RememberProtectedPlace(std::vector<ProtectedPlace>& places, const ProtectedPlace& place);

// A protected document was at this path (case ignored, as on Windows), or
// this very file, reached by another name, was one.
bool ProtectedPlaceKnown(const std::vector<ProtectedPlace>& places, const ProtectedPlace& place);
