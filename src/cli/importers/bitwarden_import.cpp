/*
 * Parses a Bitwarden JSON export into a tree whose strings are wiped when freed, then walks its
 * items once and makes one row of each through a SourceTableBuilder. The root is checked first (an
 * object, not encrypted, a bounded "items" array), so these refusals come before the builder
 * exists. Folders are gathered before the items, which name them only by id. What fits none of the
 * five titled fields is set under a label of its own, while attachments and the tally of cards,
 * identities and notes become messages in table.leftOut. A refusal returns false with its reason
 * in error.
 */
#include "cli/importers/bitwarden_import.h"

#include "cli/terminal_text.h"

#include <nlohmann/json.hpp>

namespace {

using SecretJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, SecretString, bool,
                                        std::int64_t, std::uint64_t, double, WipingAllocator>;

// The builder is made with these names, and the Set calls below spell them the same way. Set is
// also called with names outside this list, such as "folder" or "login.totp".
constexpr const char* kFieldTitles[5] = {"name", "login.username", "login.password", "login.uri",
                                         "notes"};
constexpr size_t kMostItems = 100000;

// Passwords, card numbers and notes alike pass through here: never a plain
// string, so that every copy is wiped.
SecretString Text(const SecretJson& value) {
    // A string gives its bare content; dump would put it in quotes and escape it.
    if (value.is_string())
        return value.get_ref<const SecretString&>();
    // An empty text, where dump would give the word null.
    if (value.is_null())
        return {};
    // Other kinds become their JSON text: 12 gives 12, true gives true, and a nested object its
    // whole serialized form.
    return value.dump();
}

// The pointer leads into the parsed tree and is good as long as the root lives. A member whose
// value is null is still found, so callers that need a certain kind test for it themselves.
const SecretJson* Member(const SecretJson& object, const char* name) {
    if (!object.is_object())
        return nullptr;
    auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// Zero takes the plural: "0 cards", "1 card", "2 cards".
std::string Counted(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Every member of a card or identity, labelled with the kind's prefix.
void AddObject(SourceTableBuilder& builder, const char* prefix, const SecretJson& object) {
    if (!object.is_object())
        return;
    // With the prefix "card", a member "brand" is set under the label "card.brand".
    for (auto member = object.begin(); member != object.end(); ++member)
        builder.Set(std::string(prefix) + "." + std::string(member.key()), Text(member.value()));
}

} // namespace

// A cheap look without parsing: it skips any leading white space and byte-order-mark bytes, wants
// a brace there, and then finds "items" anywhere in the text, even inside a value. A true answer
// is therefore a hint, and ReadBitwardenJson makes the real check.
bool LooksLikeBitwarden(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    return start != std::string_view::npos && text[start] == '{' &&
           text.find("\"items\"") != std::string_view::npos;
}

bool ReadBitwardenJson(std::string_view text, SourceTable& table, std::string& error) {
    // The null is the unused callback and false turns exceptions off, so malformed text comes back
    // as a discarded value to be tested for.
    SecretJson root = SecretJson::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return error = "not a Bitwarden JSON export", false;
    // Asked before the items, so that the message names the encryption and not some later
    // consequence of it. The mere presence of "passwordProtected" chooses the wording.
    if (const SecretJson* encrypted = Member(root, "encrypted");
        encrypted && encrypted->is_boolean() && encrypted->get<bool>())
        return error = "an encrypted Bitwarden export (" +
                       std::string(Member(root, "passwordProtected") ? "password protected"
                                                                     : "account restricted") +
                       "); export it again from Bitwarden as \"JSON\", not \"JSON (Encrypted)\"",
               false;
    const SecretJson* items = Member(root, "items");
    if (!items || !items->is_array())
        return error = "not a Bitwarden JSON export: no \"items\"", false;
    if (items->size() > kMostItems)
        return error = "more than " + std::to_string(kMostItems) + " items", false;
    // Id and name of each folder that has both, in file order, for the lookup by "folderId" below.
    std::vector<std::pair<SecretString, SecretString>> folders;
    if (const SecretJson* list = Member(root, "folders"); list && list->is_array())
        for (const SecretJson& folder : *list)
            if (const SecretJson* id = Member(folder, "id"), *name = Member(folder, "name");
                id && name)
                folders.emplace_back(Text(*id), Text(*name));

    SourceTableBuilder builder(table, kFieldTitles);
    size_t number = 0, cards = 0, identities = 0, notes = 0;
    for (const SecretJson& item : *items) {
        // Counted from 1 and given to the builder as the row's number, as the parsed tree keeps no
        // line numbers; the messages use the same count.
        ++number;
        if (!item.is_object())
            return error = "item " + std::to_string(number) + " is not an object", false;
        builder.BeginRow(static_cast<unsigned>(number));
        const SecretJson* type = Member(item, "type");
        // An item with no type, or one that is not an integer, is taken for a login.
        const int kind = type && type->is_number_integer() ? type->get<int>() : 1;
        if (const SecretJson* name = Member(item, "name"))
            builder.Set("name", Text(*name));
        if (const SecretJson* note = Member(item, "notes"))
            builder.Set("notes", Text(*note));
        // An item outside any folder may carry a null here; it is passed over, since Text would
        // turn it into an empty id and could match a folder whose id is null too.
        if (const SecretJson* folder = Member(item, "folderId"); folder && folder->is_string())
            for (auto& [id, name] : folders)
                if (id == Text(*folder))
                    builder.Set("folder", name);
        if (const SecretJson* login = Member(item, "login"); kind == 1 && login) {
            if (const SecretJson* user = Member(*login, "username"))
                builder.Set("login.username", Text(*user));
            if (const SecretJson* password = Member(*login, "password"))
                builder.Set("login.password", Text(*password));
            if (const SecretJson* uris = Member(*login, "uris"); uris && uris->is_array()) {
                bool first = true;
                for (const SecretJson& uri : *uris)
                    if (const SecretJson* address = Member(uri, "uri")) {
                        // The first entry that has a "uri" member takes the field, not simply the
                        // first entry: of {}, {"uri": a}, {"uri": b}, a goes to "login.uri" and b
                        // to "other URIs".
                        builder.Set(first ? "login.uri" : "other URIs", Text(*address));
                        first = false;
                    }
            }
            if (const SecretJson* totp = Member(*login, "totp"))
                builder.Set("login.totp", Text(*totp));
        }
        // Only counted here; the note's text was already set from "notes" above.
        if (kind == 2)
            ++notes;
        if (const SecretJson* card = Member(item, "card"); kind == 3 && card) {
            ++cards;
            AddObject(builder, "card", *card);
        }
        if (const SecretJson* identity = Member(item, "identity"); kind == 4 && identity) {
            ++identities;
            AddObject(builder, "identity", *identity);
        }
        if (const SecretJson* fields = Member(item, "fields"); fields && fields->is_array())
            for (const SecretJson& field : *fields) {
                const SecretJson* name = Member(field, "name");
                const SecretJson* value = Member(field, "value");
                // A field without a "value" member adds nothing; one without a name is kept under
                // the bare label "field ".
                if (value)
                    builder.Set("field " + std::string(name ? Text(*name) : SecretString()),
                                Text(*value));
            }
        if (const SecretJson* files = Member(item, "attachments"); files && files->is_array())
            for (const SecretJson& file : *files) {
                const SecretJson* name = Member(file, "fileName");
                // The file name comes from the export and ends up in a one-line message, hence
                // TerminalSafe.
                table.leftOut.push_back("item " + std::to_string(number) + ": attachment \"" +
                                        TerminalSafe(name ? Text(*name) : SecretString()) +
                                        "\" not imported (the export does not hold it)");
            }
    }
    builder.Finish();
    // Put before the attachment messages. One card and two notes read "1 card, 0 identities and 2
    // secure notes imported as accounts...".
    if (cards || identities || notes)
        table.leftOut.insert(table.leftOut.begin(),
                             Counted(cards, "card", "cards") + ", " +
                                 Counted(identities, "identity", "identities") + " and " +
                                 Counted(notes, "secure note", "secure notes") +
                                 " imported as accounts of their name, all they hold in the notes");
    return true;
}
