#include "settings/protected_documents.h"

#include "settings/settings_store.h"

#include <cstdio>

const char kProtectedDocumentsKey[] = "ProtectedDocuments";

namespace {

// A path of kFileNameSize, its two numbers and their blanks.
enum : unsigned { kPlaceTextSize = 320 };

void SlotName(char* name, size_t size, size_t slot) {
    snprintf(name, size, "%u", static_cast<unsigned>(slot + 1));
}

} // namespace

std::vector<ProtectedPlace> LoadProtectedPlaces() {
    std::vector<ProtectedPlace> places;
    SettingsKeyBatch batch(kProtectedDocumentsKey, SettingsKeyBatch::Access::Read);
    const int32_t count = ReadNumber(kProtectedDocumentsKey, "Count", 0);
    for (int32_t slot = 0; slot < count && slot < static_cast<int32_t>(kMaxProtectedPlaces);
         ++slot) {
        char name[16];
        SlotName(name, sizeof name, static_cast<size_t>(slot));
        char text[kPlaceTextSize];
        ReadText(kProtectedDocumentsKey, name, "", text, sizeof text);
        ProtectedPlace place;
        if (DecodeProtectedPlace(text, place))
            places.push_back(place);
    }
    return places;
}

void SaveProtectedPlaces(const std::vector<ProtectedPlace>& places, size_t previousCount) {
    SettingsKeyBatch batch(kProtectedDocumentsKey, SettingsKeyBatch::Access::Write);
    char name[16];
    for (size_t slot = 0; slot < places.size(); ++slot) {
        SlotName(name, sizeof name, slot);
        WriteText(kProtectedDocumentsKey, name, EncodeProtectedPlace(places[slot]).c_str());
    }
    for (size_t slot = places.size(); slot < previousCount && slot < kMaxProtectedPlaces; ++slot) {
        SlotName(name, sizeof name, slot);
        WriteText(kProtectedDocumentsKey, name, "");
    }
    WriteNumber(kProtectedDocumentsKey, "Count", static_cast<int32_t>(places.size()));
}
