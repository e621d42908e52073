// Another keeper's own file as an import source: which kind it is, from its
// name or its first bytes; the checks it passes before any key is asked
// for; and the table of its accounts, for the import planner.
#pragma once
#include "cli/importers/source_table.h"
#include "cli/secret_memory.h"

#include <string>
#include <string_view>

enum class NativeFormat { Kdbx, BitwardenJson, PwsafeText };

// "kdbx", "bitwarden-json" or "pwsafe-text"; false for any other name.
bool NativeFormatNamed(std::string_view name, NativeFormat& format);
const char* NativeFormatName(NativeFormat format);

// What the bytes show: a KeePass database's signatures, a JSON object with
// "items", Password Safe's title row. False when they show none of these.
bool DetectNativeFormat(std::string_view bytes, NativeFormat& format);

// Whether the source asks for a password (or a key file) of its own.
bool NativeFormatKeyed(NativeFormat format);

// Everything that can be judged before the key work: a KeePass database's
// header, its derivation's cost and cipher. False with a message.
bool CheckNativeSource(NativeFormat format, std::string_view bytes, std::string& error);

struct NativeSourceKey {
    const SecretString* password = nullptr; // none: the key file alone
    const SecretBytes* keyFile = nullptr;
};

enum class NativeFault { None, WrongKey, Refused };

NativeFault ReadNativeSource(NativeFormat format, std::string_view bytes,
                             const NativeSourceKey& key, SourceTable& table, std::string& error);
