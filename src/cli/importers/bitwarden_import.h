// Bitwarden's unencrypted JSON export as accounts: a login's name, user
// name, password and first URI to their fields; the other URIs, the TOTP,
// the custom fields and the folder to the notes, labelled. Cards,
// identities and secure notes become accounts of their name with all they
// hold in the notes, and are counted. The overlap with json_import: that
// one reads the companion's own flat export; this one Bitwarden's tree.
#pragma once
#include "cli/importers/source_table.h"

// Whether the text is a Bitwarden export (an object with "items").
bool LooksLikeBitwarden(std::string_view text);

bool ReadBitwardenJson(std::string_view text, SourceTable& table, std::string& error);
