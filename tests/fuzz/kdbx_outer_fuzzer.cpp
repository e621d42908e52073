// Feeds arbitrary bytes to the KeePass reader's outer layers, as a database
// and as a key file: the header, the key file's kinds, the derivation at
// costs small enough for many runs a second, the block streams and gzip.
#include "cli/importers/kdbx_reader.h"
#include "cli/importers/kdbx_xml.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    KdbxLimits limits;
    limits.mostAesRounds = 1000;
    limits.mostArgon2Memory = 1u << 20;
    limits.mostArgon2Iterations = 2;
    limits.mostArgon2Lanes = 2;
    limits.mostXml = 1u << 20;
    // The seeds' password, so that an input left whole opens to its end.
    SecretString password("moving in");
    SecretBytes keyFile(data, data + size);
    std::string error;
    unsigned char composite[32];
    KdbxCompositeKey(KdbxKey{&password, &keyFile}, composite, error);
    KdbxPayload payload;
    if (ReadKdbx(bytes, KdbxKey{&password, nullptr}, limits, payload, error) != KdbxFault::None)
        return 0;
    SourceTable table;
    MapKdbxXml(payload, KdbxXmlLimits{}, table, error);
    return 0;
}
