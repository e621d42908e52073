// Feeds arbitrary bytes to the mapping of a KeePass database's XML, as a
// 4.x database's (ChaCha20 inner stream) and a 3.1 one's (Salsa20 and the
// header's hash): every table it gives is as wide as its header.
#include "cli/importers/kdbx_xml.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (uint32_t version : {0x00040000u, 0x00030001u}) {
        KdbxPayload payload;
        payload.version = version;
        payload.innerStream = version >> 16 == 4 ? 3 : 2;
        payload.innerKey.assign(version >> 16 == 4 ? 64 : 32, 0x5A);
        memset(payload.headerHash, 0, sizeof payload.headerHash);
        payload.xml.assign(reinterpret_cast<const char*>(data), size);
        KdbxXmlLimits limits;
        limits.deepest = 16;
        limits.longestText = 4096;
        limits.mostEntries = 64;
        SourceTable table;
        std::string error;
        if (!MapKdbxXml(payload, limits, table, error))
            continue;
        for (const CsvRow& row : table.rows)
            if (row.cells.size() != table.header.cells.size())
                __builtin_trap();
    }
    return 0;
}
