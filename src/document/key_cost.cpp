/*
 * Judges what deriving a protected document's key would take, from the parameters in its header
 * and without deriving anything. PeekKdfParameters fetches them; the other functions compare or
 * word them for questions, messages and the properties dialog.
 */
#include "document/key_cost.h"

bool KdfCostly(const KdfParameters& parameters) {
    // Widened before multiplying so that the product cannot wrap in 32 bits. Exactly four times
    // the default is not yet costly; memory has its own test, so few passes do not excuse a large
    // block.
    const uint64_t memory = parameters.memoryKiB;
    const uint64_t work = memory * parameters.iterations;
    const uint64_t defaultWork = uint64_t{kDefaultKdfMemoryKiB} * kDefaultKdfIterations;
    return memory > 4 * uint64_t{kDefaultKdfMemoryKiB} || work > 4 * defaultWork;
}

bool KdfBeyondAddressSpace(const KdfParameters& parameters, size_t pointerBytes) {
    return pointerBytes < 8 && parameters.memoryKiB > kMaxKdfMemoryKiB32Bit;
}

bool PeekKdfParameters(FileOperations& files, const std::string& path, KdfParameters& parameters) {
    const FileOperations::Handle file = files.Open(path, OpenMode::Read);
    if (file == FileOperations::kNoHandle)
        return false;
    unsigned char bytes[kProtectedHeaderSize];
    uint32_t got = 0;
    const bool read = files.Read(file, bytes, sizeof bytes, got);
    // Closed before the result is looked at, so a failed or short read leaves no open handle.
    files.Close(file);
    if (!read || got < sizeof bytes)
        return false;
    const ProtectedHeader header = DecodeProtectedHeader(bytes);
    if (header.signature != kProtectedSignature || header.kdfId != kKdfArgon2id)
        return false;
    // Written before the bounds check, so the caller may use the parameters only when the result
    // is true.
    parameters = HeaderKdfParameters(header);
    return KdfParametersInBounds(parameters);
}

uint32_t KdfMemoryMiB(const KdfParameters& parameters) {
    return parameters.memoryKiB / 1024;
}

std::string KdfParametersText(const KdfParameters& parameters) {
    return "Argon2id with " + std::to_string(KdfMemoryMiB(parameters)) + " MiB, " +
           std::to_string(parameters.iterations) +
           (parameters.iterations == 1 ? " pass, " : " passes, ") +
           std::to_string(parameters.parallelism) +
           (parameters.parallelism == 1 ? " lane" : " lanes");
}
