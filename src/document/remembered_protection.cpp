/*
 * Keeps a list of places where protected documents were seen, and asks before a classic one is
 * read from such a place. Reading a protected document adds its place without a question.
 */
#include "document/remembered_protection.h"

#include "resources/resource_ids.h"
#include "settings/protected_documents.h"
#include "ui/message_boxes.h"

namespace {

ProtectedPlace PlaceOf(const char* path, const FileIdentity& identity) {
    ProtectedPlace place;
    place.path = path;
    // Without a known, existing file the place is described by its path alone.
    if (identity.known && identity.exists) {
        place.volume = identity.volume;
        place.index = identity.index;
    }
    return place;
}

} // namespace

void RememberProtected(const char* path, const FileIdentity& identity) {
    std::vector<ProtectedPlace> places = LoadProtectedPlaces();
    // The count is taken before the list can grow, because saving is told how many places were
    // stored before.
    const size_t stored = places.size();
    if (RememberProtectedPlace(places, PlaceOf(path, identity)))
        SaveProtectedPlaces(places, stored);
}

bool AgreeToReadKind(HWND owner, const char* path, DocumentKind kind,
                     const FileIdentity& identity) {
    if (kind == DocumentKind::Protected) {
        RememberProtected(path, identity);
        return true;
    }
    if (!ProtectedPlaceKnown(LoadProtectedPlaces(), PlaceOf(path, identity)))
        return true;
    return QuestionBox(owner, 0, IDS_PRODUCT, IDS_CLASSIC_IN_PLACE, path) != 0;
}
