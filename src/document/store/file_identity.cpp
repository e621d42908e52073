#include "document/store/file_identity.h"

#include "document/store/file_steps.h"

#include <cstring>

namespace {
constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

uint64_t Mix(uint64_t acc, uint64_t word) {
    acc += word * kPrime2;
    acc = (acc << 31) | (acc >> 33);
    return acc * kPrime1;
}
} // namespace

// Four independent lanes of multiply and rotate, 32 bytes a step: enough to
// tell a changed file from the one remembered, at memory speed. The same
// bytes give the same sum however they are split between calls.
Checksum::Checksum() : lane_{kPrime1, kPrime2, 1, ~kPrime1} {}

void Checksum::Add(const unsigned char* bytes, size_t size) {
    if (size == 0)
        return; // nothing to add, and perhaps no bytes to point at
    total_ += size;
    if (pending_) {
        const size_t take = size < sizeof block_ - pending_ ? size : sizeof block_ - pending_;
        memcpy(block_ + pending_, bytes, take);
        pending_ += take;
        bytes += take;
        size -= take;
        if (pending_ < sizeof block_)
            return;
        Step(block_);
        pending_ = 0;
    }
    for (; size >= sizeof block_; bytes += sizeof block_, size -= sizeof block_)
        Step(bytes);
    memcpy(block_, bytes, size);
    pending_ = size;
}

void Checksum::Step(const unsigned char* block) {
    for (int l = 0; l < 4; ++l) {
        uint64_t word;
        memcpy(&word, block + 8 * l, 8);
        lane_[l] = Mix(lane_[l], word);
    }
}

uint64_t Checksum::Value() const {
    uint64_t hash = ((lane_[0] << 1) | (lane_[0] >> 63)) + ((lane_[1] << 7) | (lane_[1] >> 57)) +
                    ((lane_[2] << 12) | (lane_[2] >> 52)) + ((lane_[3] << 18) | (lane_[3] >> 46));
    for (size_t i = 0; i < pending_; ++i)
        hash = Mix(hash, block_[i]);
    hash ^= total_;
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    return hash;
}

bool SameEntry(const FileIdentity& a, const FileIdentity& b) {
    if (a.exists != b.exists)
        return false;
    return !a.exists || (a.size == b.size && a.writeTime == b.writeTime && a.volume == b.volume &&
                         a.index == b.index);
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    return SameEntry(a, b) && (!a.exists || a.checksum == b.checksum);
}

DiskState CompareWithDisk(FileOperations& files, const std::string& path, const FileIdentity& was,
                          FileIdentity& now) {
    now = FileIdentity();
    now.known = true;
    FileStatus status;
    if (!files.Examine(path, status))
        return DiskState::Unreadable;
    TakeEntry(status, now);
    if (!status.exists)
        return was.exists ? DiskState::Changed : DiskState::Unchanged;
    OpenFile file(files, files.Open(path, OpenMode::Read));
    if (!file || !ChecksumOpenFile(files, file.get(), now.checksum))
        return DiskState::Unreadable;
    return SameFile(now, was) ? DiskState::Unchanged : DiskState::Changed;
}
