// The protected format's costs: the key derivation with the default
// parameters (paid only when a password is typed, set or changed), and the
// open and the save of a full document with a kept key.
#include "document/store/protected_format.h"
#include "native/document/golden_accounts.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const std::string kPassword = "Bench Key 1";

// The pointer stays valid for the whole run because kPassword is a constant at namespace scope;
// callers pass kPassword.size() beside it.
const unsigned char* PasswordBytes() {
    return reinterpret_cast<const unsigned char*>(kPassword.data());
}

void BM_DeriveProtectedKeyDefaults(benchmark::State& state) {
    // Only the first three bytes are set and the rest are zero. A fixed salt gives each pass the
    // same derivation to do.
    unsigned char salt[kProtectedSaltSize] = {1, 2, 3};
    ProtectedKey key;
    for (auto _ : state) {
        if (DeriveProtectedKey(PasswordBytes(), kPassword.size(), kDefaultKdfParameters, salt,
                               key) != KeyResult::Ok)
            state.SkipWithError("derivation failed");
        benchmark::DoNotOptimize(key.Bytes());
    }
}
// Real time makes the benchmark go by elapsed time instead of the calling thread's CPU time.
BENCHMARK(BM_DeriveProtectedKeyDefaults)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both document benchmarks build one of these before their loop, so its cost stays out of their
// figures. That is why the key can come from the minimum derivation parameters.
struct FullDocument {
    FullDocument() {
        GoldenRandom random;
        DeriveNewProtectedKey(PasswordBytes(), kPassword.size(), kMinKdfParameters,
                              GoldenRandomBytes, &random, key);
        for (uint32_t i = 0; i < kMaxRecords; ++i)
            records.push_back(GoldenMemoryRecord(i));
        // SealProtected gets a bare pointer and a size, so the buffer must have its full length
        // before the call.
        bytes.resize(ProtectedDocumentSize(kMaxRecords));
        SealProtected(key, records.data(), kMaxRecords, GoldenRandomBytes, &random, bytes.data(),
                      bytes.size());
    }
    ProtectedKey key;
    std::vector<AccountRecord> records;
    std::vector<unsigned char> bytes;
};

void BM_OpenProtected1024(benchmark::State& state) {
    FullDocument document;
    // Widening kMaxRecords first makes the product a size_t multiplication.
    std::vector<unsigned char> area(size_t{kMaxRecords} * kWideRecordSize);
    std::vector<AccountRecord> out(kMaxRecords);
    for (auto _ : state) {
        uint32_t count = 0;
        ProtectedHeader header;
        if (OpenProtected(document.bytes.data(), document.bytes.size(), document.key, area.data(),
                          area.size(), count, header) != ProtectedFault::None)
            state.SkipWithError("open failed");
        // Decoding is timed as part of the open, and it relies on the header and count that
        // OpenProtected has just filled in.
        DecodeProtectedRecords(header, area.data(), count, TextCodec{}, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // The rate counts sealed bytes, not the decoded records.
    state.SetBytesProcessed(state.iterations() * document.bytes.size());
}
BENCHMARK(BM_OpenProtected1024);

void BM_SealProtected1024(benchmark::State& state) {
    FullDocument document;
    GoldenRandom random;
    for (auto _ : state) {
        // Each pass seals over the previous result in the same buffer, so the loop itself never
        // resizes it, while the one generator carries on from pass to pass.
        if (!SealProtected(document.key, document.records.data(), kMaxRecords, GoldenRandomBytes,
                           &random, document.bytes.data(), document.bytes.size()))
            state.SkipWithError("seal failed");
        benchmark::DoNotOptimize(document.bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * document.bytes.size());
}
BENCHMARK(BM_SealProtected1024);

} // namespace
