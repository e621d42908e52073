#include "document/store/file_steps.h"

#include "document/store/text_encoding.h"

Transfer ReadExactly(FileOperations& files, FileOperations::Handle file, void* into, size_t size) {
    Transfer transfer;
    auto* bytes = static_cast<unsigned char*>(into);
    while (transfer.done < size) {
        const size_t left = size - transfer.done;
        const uint32_t chunk = left > (1u << 30) ? (1u << 30) : static_cast<uint32_t>(left);
        uint32_t part = 0;
        if (!files.Read(file, bytes + transfer.done, chunk, part)) {
            transfer.code = files.LastError();
            return transfer;
        }
        transfer.done += part;
        if (part < chunk) {
            transfer.code = files.Code(StandardError::EndOfFile);
            return transfer;
        }
    }
    transfer.complete = true;
    return transfer;
}

Transfer WriteExactly(FileOperations& files, FileOperations::Handle file, const void* from,
                      size_t size) {
    Transfer transfer;
    const auto* bytes = static_cast<const unsigned char*>(from);
    while (transfer.done < size) {
        const size_t left = size - transfer.done;
        const uint32_t chunk = left > (1u << 30) ? (1u << 30) : static_cast<uint32_t>(left);
        uint32_t part = 0;
        if (!files.Write(file, bytes + transfer.done, chunk, part)) {
            transfer.code = files.LastError();
            return transfer;
        }
        transfer.done += part;
        if (part < chunk) {
            transfer.code = files.Code(StandardError::DiskFull);
            return transfer;
        }
    }
    transfer.complete = true;
    return transfer;
}

// Adds what the identity's checksum covers from an open file, from where it
// stands, `done` bytes already counted: at most a whole document.
bool ChecksumRest(FileOperations& files, FileOperations::Handle file, size_t done, Checksum& sum) {
    unsigned char block[65536];
    while (done < kWholeDocument) {
        uint32_t got = 0;
        const size_t want =
            kWholeDocument - done < sizeof block ? kWholeDocument - done : sizeof block;
        if (!files.Read(file, block, static_cast<uint32_t>(want), got))
            return false;
        if (got == 0)
            break;
        sum.Add(block, got);
        done += got;
    }
    return true;
}

bool ChecksumOpenFile(FileOperations& files, FileOperations::Handle file, uint64_t& checksum) {
    Checksum sum;
    if (!files.Seek(file, 0) || !ChecksumRest(files, file, 0, sum))
        return false;
    checksum = sum.Value();
    return true;
}

void TakeEntry(const FileStatus& status, FileIdentity& identity) {
    identity.exists = status.exists;
    identity.size = status.size;
    identity.writeTime = status.writeTime;
    identity.volume = status.volume;
    identity.index = status.index;
}

StoreFault NoMemoryFault(StoreFailure kind, uint64_t size) {
    StoreFault fault = StoreFault::Of(kind, "");
    fault.size = size;
    return fault;
}

bool CodePageKnown(const TextCodec& codec) {
    char probe[8];
    size_t written = 0;
    return CodePageToUtf8(codec, "A", 1, probe, sizeof probe, written).fault !=
           TextFault::UnknownCodePage;
}
