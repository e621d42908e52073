#include "cli/importers/kdbx_xml.h"

#include "cli/importers/xml_reader.h"
#include "cli/terminal_text.h"

#include <gcrypt.h>

#include <cstring>
#include <memory>

namespace {

constexpr const char* kFieldTitles[5] = {"Title", "UserName", "Password", "URL", "Notes"};

// The inner stream: one keystream over every protected value in order.
class InnerStream {
  public:
    bool Start(const KdbxPayload& payload) {
        // A secret buffer, wiped as it is freed.
        SecretBytes hash(gcry_md_get_algo_dlen(GCRY_MD_SHA512));
        if (payload.innerStream == 2) {
            static const unsigned char nonce[8] = {0xE8, 0x30, 0x09, 0x4B, 0x97, 0x20, 0x5D, 0x2A};
            gcry_md_hash_buffer(GCRY_MD_SHA256, hash.data(), payload.innerKey.data(),
                                payload.innerKey.size());
            return !gcry_cipher_open(&handle_, GCRY_CIPHER_SALSA20, GCRY_CIPHER_MODE_STREAM, 0) &&
                   !gcry_cipher_setkey(handle_, hash.data(), 32) &&
                   !gcry_cipher_setiv(handle_, nonce, 8);
        }
        gcry_md_hash_buffer(GCRY_MD_SHA512, hash.data(), payload.innerKey.data(),
                            payload.innerKey.size());
        return !gcry_cipher_open(&handle_, GCRY_CIPHER_CHACHA20, GCRY_CIPHER_MODE_STREAM, 0) &&
               !gcry_cipher_setkey(handle_, hash.data(), 32) &&
               !gcry_cipher_setiv(handle_, hash.data() + 32, 12);
    }
    bool Reveal(SecretString& text) {
        return text.empty() || !gcry_cipher_decrypt(handle_, &text[0], text.size(), nullptr, 0);
    }
    ~InnerStream() {
        if (handle_)
            gcry_cipher_close(handle_);
    }

  private:
    gcry_cipher_hd_t handle_ = nullptr;
};

struct Group {
    SecretString name;
    std::string uuid;
    bool recycled = false;
};

struct EntryWork {
    std::vector<std::pair<SecretString, SecretString>> strings;
    std::vector<SecretString> attachments;
    SecretString tags, expiryTime;
    bool expires = false;
    size_t history = 0;
};

struct Mapping final : XmlEvents {
    const KdbxPayload& payload;
    const KdbxXmlLimits& limits;
    SourceTableBuilder builder;
    InnerStream stream;
    std::vector<std::string> path; // element names from the root
    std::vector<Group> groups;
    SecretString text;
    bool protectedValue = false;
    SecretString key, value;
    std::unique_ptr<EntryWork> entry;
    int historyDepth = 0; // inside an entry's history
    std::string recycleBin, headerHash;
    size_t entries = 0, recycled = 0, history = 0, attachments = 0;
    std::vector<std::string> attachmentLines;
    std::string error;

    Mapping(const KdbxPayload& payloadIn, const KdbxXmlLimits& limitsIn, SourceTable& table)
        : payload(payloadIn), limits(limitsIn), builder(table, kFieldTitles) {}

    bool Start(std::string_view name, const std::vector<XmlAttribute>& attributes) override;
    bool End() override;
    bool Text(std::string_view piece) override;

    bool Stop(std::string message) {
        error = std::move(message);
        return false;
    }
    bool At(const char* name, size_t back = 0) const {
        return path.size() > back && path[path.size() - 1 - back] == name;
    }
};

bool IsTrue(std::string_view text) {
    return text == "True" || text == "true" || text == "1";
}

// 4.x writes times as base64 of seconds since 0001-01-01; 3.1 as text.
std::string TimeText(const SecretString& text, bool four) {
    SecretString bytes;
    if (!four || !DecodeBase64(text, bytes) || bytes.size() != 8)
        return std::string(text);
    int64_t seconds = 0;
    for (int i = 7; i >= 0; --i)
        seconds = seconds << 8 | static_cast<unsigned char>(bytes[static_cast<size_t>(i)]);
    if (seconds < 0)
        return std::string(text);
    // Days from 0001-01-01 to 1970-01-01.
    int64_t days = seconds / 86400 - 719162;
    const int64_t rest = seconds % 86400;
    // The civil date of a day count from 1970 (Howard Hinnant's method).
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yoe + era * 400 + (month <= 2);
    char out[64];
    snprintf(out, sizeof out, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ",
             static_cast<long long>(year), static_cast<long long>(month),
             static_cast<long long>(day), static_cast<long long>(rest / 3600),
             static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
    return out;
}

void FinishEntry(Mapping& m) {
    EntryWork& e = *m.entry;
    m.history += e.history;
    const bool recycled = !m.groups.empty() && m.groups.back().recycled;
    if (recycled) {
        ++m.recycled;
        return;
    }
    ++m.entries;
    m.builder.BeginRow(static_cast<unsigned>(m.entries));
    SecretString title;
    for (auto& [key, value] : e.strings)
        if (key == "Title")
            title = value;
    for (const char* field : kFieldTitles)
        for (auto& [key, value] : e.strings)
            if (key == field)
                m.builder.Set(field, value);
    SecretString group;
    for (size_t g = 1; g < m.groups.size(); ++g) // below the root group
        group.append(g > 1 ? "/" : "").append(m.groups[g].name);
    m.builder.Set("Group", group);
    for (auto& [key, value] : e.strings) {
        bool field = false;
        for (const char* name : kFieldTitles)
            field |= key == name;
        if (field)
            continue;
        if (key == "otp") {
            m.builder.Set("TOTP", value);
            continue;
        }
        // A custom field of one of the column names of ours keeps apart.
        const bool ours = key == "Group" || key == "TOTP" || key == "Tags" || key == "Expires" ||
                          key == "Other fields";
        m.builder.Set(ours ? std::string(key) + " (field)" : std::string(key), value);
    }
    m.builder.Set("Tags", e.tags);
    if (e.expires)
        m.builder.Set("Expires", TimeText(e.expiryTime, m.payload.version >> 16 == 4));
    for (const SecretString& name : e.attachments) {
        ++m.attachments;
        if (m.attachmentLines.size() < 100)
            m.attachmentLines.push_back("entry " + std::to_string(m.entries) + ", \"" +
                                        TerminalSafe(title) + "\": attachment \"" +
                                        TerminalSafe(name) + "\" not imported");
    }
}

bool Mapping::Start(std::string_view name, const std::vector<XmlAttribute>& attributes) {
    Mapping& m = *this;
    if (static_cast<int>(m.path.size()) >= m.limits.deepest)
        return m.Stop("the database's XML is nested deeper than " +
                      std::to_string(m.limits.deepest) + " levels");
    m.path.emplace_back(name);
    m.text.clear();
    if (m.path.size() == 1 && name != "KeePassFile")
        return m.Stop("the database's XML is not a KeePass file");
    if (m.At("Group")) {
        Group group;
        group.recycled = !m.groups.empty() && m.groups.back().recycled;
        m.groups.push_back(std::move(group));
    } else if (m.At("Entry")) {
        if (m.At("History", 1)) {
            ++m.historyDepth;
        } else if (!m.entry) {
            if (m.entries + m.recycled >= m.limits.mostEntries)
                return m.Stop("the database has more than " + std::to_string(m.limits.mostEntries) +
                              " entries");
            m.entry = std::make_unique<EntryWork>();
        }
    } else if (m.At("Value") && (m.At("String", 1))) {
        m.protectedValue = false;
        for (const XmlAttribute& attribute : attributes)
            if (attribute.name == "Protected")
                m.protectedValue = IsTrue(attribute.value);
    }
    return true;
}

bool Mapping::End() {
    Mapping& m = *this;
    SecretString text;
    text.swap(m.text);
    const bool inHistory = m.historyDepth > 0;
    if (m.At("RecycleBinUUID") && m.At("Meta", 1)) {
        m.recycleBin.assign(text.data(), text.size());
    } else if (m.At("HeaderHash") && m.At("Meta", 1)) {
        m.headerHash.assign(text.data(), text.size());
    } else if (m.At("UUID") && m.At("Group", 1) && !m.groups.empty()) {
        m.groups.back().uuid.assign(text.data(), text.size());
        if (!m.recycleBin.empty() && m.groups.back().uuid == m.recycleBin &&
            m.recycleBin != "AAAAAAAAAAAAAAAAAAAAAA==")
            m.groups.back().recycled = true;
    } else if (m.At("Name") && m.At("Group", 1) && !m.groups.empty()) {
        m.groups.back().name = text;
    } else if (m.At("Group")) {
        if (!m.groups.empty())
            m.groups.pop_back();
    } else if (m.At("Key") && m.At("String", 1)) {
        m.key = text;
    } else if (m.At("Value") && m.At("String", 1)) {
        if (m.protectedValue) {
            SecretString bytes;
            if (!DecodeBase64(text, bytes) || !m.stream.Reveal(bytes))
                return m.Stop("a protected value of the database is damaged");
            text = bytes;
        }
        m.value = text;
    } else if (m.At("String") && m.entry && !inHistory) {
        m.entry->strings.emplace_back(m.key, m.value);
        m.key.clear(), m.value.clear();
    } else if (m.At("Key") && m.At("Binary", 1) && m.entry && !inHistory) {
        m.entry->attachments.push_back(text);
    } else if (m.At("Tags") && m.At("Entry", 1) && m.entry && !inHistory) {
        m.entry->tags = text;
    } else if (m.At("Expires") && m.At("Times", 1) && m.At("Entry", 2) && m.entry && !inHistory) {
        m.entry->expires = IsTrue(text);
    } else if (m.At("ExpiryTime") && m.At("Times", 1) && m.At("Entry", 2) && m.entry &&
               !inHistory) {
        m.entry->expiryTime = text;
    } else if (m.At("Entry")) {
        if (inHistory) {
            --m.historyDepth;
            if (m.entry)
                ++m.entry->history;
        } else if (m.entry) {
            FinishEntry(m);
            m.entry.reset();
        }
    }
    m.path.pop_back();
    return true;
}

bool Mapping::Text(std::string_view piece) {
    if (text.size() + piece.size() > limits.longestText)
        return Stop("a text of the database is longer than " + std::to_string(limits.longestText) +
                    " bytes");
    text.append(piece.data(), piece.size());
    return true;
}

std::string Counted(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

bool MapKdbxXml(const KdbxPayload& payload, const KdbxXmlLimits& limits, SourceTable& table,
                std::string& error) {
    Mapping m(payload, limits, table);
    if (!m.stream.Start(payload))
        return error = "the crypto library failed", false;
    std::string damage;
    switch (ReadXml(payload.xml, m, damage)) {
    case XmlEnd::Done: break;
    case XmlEnd::Stopped: return error = m.error, false;
    case XmlEnd::DocumentType: return error = "the database's XML declares a document type", false;
    case XmlEnd::Damaged: return error = "the database's XML is damaged (" + damage + ")", false;
    }
    if (payload.version >> 16 == 3 && !m.headerHash.empty()) {
        SecretString hash;
        if (!DecodeBase64(m.headerHash, hash) || hash.size() != 32 ||
            memcmp(hash.data(), payload.headerHash, 32))
            return error = "the database is damaged: its header does not match its hash", false;
    }
    m.builder.Finish();
    if (m.attachments)
        table.leftOut.push_back(Counted(m.attachments, "attachment", "attachments") +
                                " not imported:");
    for (std::string& line : m.attachmentLines)
        table.leftOut.push_back("  " + line);
    if (m.history)
        table.leftOut.push_back(Counted(m.history, "older version", "older versions") +
                                " of entries (their history) skipped");
    if (m.recycled)
        table.leftOut.push_back(Counted(m.recycled, "entry", "entries") +
                                " in the recycle bin skipped");
    return true;
}
