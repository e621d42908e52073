/*
 * Picks the reader for another keeper's file and folds each reader's outcome into one NativeFault.
 * A caller gets a NativeFormat by name or by detection, can have the source checked while it has
 * no key yet, and then lets ReadNativeSource fill the table. Bitwarden and Password Safe texts are
 * read in one step; a KeePass database is first opened with its key into a payload, which
 * MapKdbxXml turns into rows. Nothing is kept between calls.
 */
#include "cli/importers/native_source.h"

#include "cli/importers/bitwarden_import.h"
#include "cli/importers/pwsafe_text.h"

#include "cli/importers/kdbx_reader.h"
#include "cli/importers/kdbx_xml.h"

namespace {

struct Named {
    const char* name;
    NativeFormat format;
};

// Serves the lookup in both directions, so a format added to the enum needs a row here, or it can
// be neither named nor chosen by name.
constexpr Named kFormats[] = {
    {"kdbx", NativeFormat::Kdbx},
    {"bitwarden-json", NativeFormat::BitwardenJson},
    {"pwsafe-text", NativeFormat::PwsafeText},
};

// KeePass 2's two signatures: a file cut short after them is still a
// database, refused as damaged rather than read as CSV.
bool KdbxSignatures(std::string_view bytes) {
    static constexpr unsigned char start[8] = {0x03, 0xD9, 0xA2, 0x9A, 0x67, 0xFB, 0x4B, 0xB5};
    return bytes.size() >= 8 &&
           bytes.substr(0, 8) == std::string_view(reinterpret_cast<const char*>(start), 8);
}

} // namespace

bool NativeFormatNamed(std::string_view name, NativeFormat& format) {
    for (const Named& named : kFormats)
        if (name == named.name)
            return format = named.format, true;
    return false;
}

const char* NativeFormatName(NativeFormat format) {
    for (const Named& named : kFormats)
        if (format == named.format)
            return named.name;
    return "";
}

// The first match wins, and format is written only when there is one.
bool DetectNativeFormat(std::string_view bytes, NativeFormat& format) {
    if (KdbxSignatures(bytes))
        format = NativeFormat::Kdbx;
    else if (LooksLikePwsafeText(bytes))
        format = NativeFormat::PwsafeText;
    else if (LooksLikeBitwarden(bytes))
        format = NativeFormat::BitwardenJson;
    else
        return false;
    return true;
}

bool NativeFormatKeyed(NativeFormat format) {
    return format == NativeFormat::Kdbx;
}

bool CheckNativeSource(NativeFormat format, std::string_view bytes, std::string& error) {
    // The parsed header is dropped; only the verdict and the message leave. The other two formats
    // pass unread, so their faults first show in ReadNativeSource.
    if (format == NativeFormat::Kdbx) {
        KdbxHeader header;
        return ReadKdbxHeader(bytes, KdbxLimits{}, header, error) == KdbxFault::None;
    }
    return true;
}

NativeFault ReadNativeSource(NativeFormat format, std::string_view bytes,
                             const NativeSourceKey& key, SourceTable& table, std::string& error) {
    switch (format) {
    case NativeFormat::BitwardenJson:
        return ReadBitwardenJson(bytes, table, error) ? NativeFault::None : NativeFault::Refused;
    case NativeFormat::PwsafeText:
        return ReadPwsafeText(bytes, table, error) ? NativeFault::None : NativeFault::Refused;
    // The one format that takes two steps leaves the switch; the others have returned by now.
    case NativeFormat::Kdbx: break;
    }
    KdbxPayload payload;
    const KdbxFault fault =
        ReadKdbx(bytes, KdbxKey{key.password, key.keyFile}, KdbxLimits{}, payload, error);
    if (fault == KdbxFault::WrongKey) {
        // A key provider leaves no mark in the file: a database that also
        // asks for one meets the same refusal as a wrong password.
        error += " (a database that also asks for a hardware key, such as a YubiKey's "
                 "challenge-response, cannot be read by the companion)";
        return NativeFault::WrongKey;
    }
    if (fault != KdbxFault::None)
        return NativeFault::Refused;
    // ReadKdbx has succeeded here, so XML that cannot be mapped is Refused, never WrongKey.
    return MapKdbxXml(payload, KdbxXmlLimits{}, table, error) ? NativeFault::None
                                                              : NativeFault::Refused;
}
