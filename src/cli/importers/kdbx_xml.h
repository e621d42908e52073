// A KeePass database's XML as accounts: Title, UserName, Password and URL
// to their fields; Notes, the group path, the TOTP, custom fields, tags and
// expiry to the notes, labelled. Protected values are revealed in document
// order through the inner stream. History and the recycle bin are skipped
// and counted; attachments are named and not imported.
#pragma once
#include "cli/importers/kdbx_reader.h"
#include "cli/importers/source_table.h"

struct KdbxXmlLimits {
    int deepest = 64;
    size_t longestText = 1u << 20;
    size_t mostEntries = 100000;
};

bool MapKdbxXml(const KdbxPayload& payload, const KdbxXmlLimits& limits, SourceTable& table,
                std::string& error);
