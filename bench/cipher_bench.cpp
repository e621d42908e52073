// Deciphering a full record area against a plain copy of the same size, side
// by side in one run: the cipher should cost at most 1.1 times the copy.
#include "document/store/cipher.h"
#include "native/document/cipher_reference.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr size_t kMiB = 1024 * 1024;

void BM_Memcpy1MiB(benchmark::State& state) {
    std::vector<unsigned char> from(kMiB, 0x5A), to(kMiB);
    for (auto _ : state) {
        memcpy(to.data(), from.data(), kMiB);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kMiB);
}
BENCHMARK(BM_Memcpy1MiB);

void BM_Decipher1MiB(benchmark::State& state) {
    std::vector<unsigned char> area(kMiB, 0x5A);
    for (auto _ : state) {
        RecordCipher(area.data(), kMiB, 0x12345678, CipherDirection::Decipher);
        benchmark::DoNotOptimize(area.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kMiB);
}
BENCHMARK(BM_Decipher1MiB);

// The write's form: enciphered from the records into the write image.
void BM_EncipherCopy1MiB(benchmark::State& state) {
    std::vector<unsigned char> from(kMiB, 0x5A), to(kMiB);
    for (auto _ : state) {
        RecordCipherCopy(from.data(), to.data(), kMiB, 0x12345678, CipherDirection::Encipher);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kMiB);
}
BENCHMARK(BM_EncipherCopy1MiB);

void BM_DecipherByteByByte1MiB(benchmark::State& state) {
    std::vector<unsigned char> area(kMiB, 0x5A);
    for (auto _ : state) {
        ReferenceRecordCipher(area.data(), kMiB, 0x12345678, CipherDirection::Decipher);
        benchmark::DoNotOptimize(area.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kMiB);
}
BENCHMARK(BM_DecipherByteByByte1MiB);

} // namespace
