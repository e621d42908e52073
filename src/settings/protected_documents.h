// The list of protected places (settings/protected_places.h) in the
// settings, under a key of its own: "Count" and the places "1" to "Count".
#pragma once
#include "settings/protected_places.h"

#include <vector>

extern const char kProtectedDocumentsKey[];

std::vector<ProtectedPlace> LoadProtectedPlaces();
// `previousCount` places were stored before; those no longer in the list
// are blanked, so that no forgotten path stays behind.
void SaveProtectedPlaces(const std::vector<ProtectedPlace>& places, size_t previousCount);
