#include "document/store/cipher.h"
#include "document/store/cipher_keys.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kCycleA = kCipherKeyALength + 1; // each cycle visits the terminating zero
constexpr size_t kCycleB = kCipherKeyBLength + 1;
constexpr size_t kCycleC = kDigestKeyTextLength + 1;

// Each key text's contribution, repeated to about 1.4 KB so that the three
// rarely wrap at once and the combining loop runs long stretches that the
// compiler vectorises.
constexpr size_t kRepeatA = kCycleA * 12;
constexpr size_t kRepeatB = kCycleB * 12;
constexpr size_t kRepeatC = kCycleC * 32;

// One key text in stream order: the index of the first byte is the starting
// value advanced once, and each later byte advances it by one more, wrapping
// after the terminating zero. Filled over `repeat` bytes.
void FillPattern(const unsigned char* text, size_t cycle, size_t start, unsigned char* out,
                 size_t repeat) {
    size_t index = start < cycle - 1 ? start + 1 : 0;
    for (size_t k = 0; k < cycle; ++k) {
        out[k] = text[index];
        index = index + 1 < cycle ? index + 1 : 0;
    }
    for (size_t filled = cycle; filled < repeat;) {
        size_t n = std::min(filled, repeat - filled);
        memcpy(out + filled, out, n);
        filled += n;
    }
}

constexpr size_t Gcd(size_t a, size_t b) {
    return b == 0 ? a : Gcd(b, a % b);
}
constexpr size_t Lcm(size_t a, size_t b) {
    return a / Gcd(a, b) * b;
}

// The key stream repeats after this many bytes (70785 with the program's texts).
constexpr size_t kKeyStreamPeriod = Lcm(Lcm(kCycleA, kCycleB), kCycleC);

// The key stream is the OR of three periodic sequences, so one period of it
// is combined stretch by stretch from the three repeated patterns, between
// the points where one of them wraps; the bytes are the same as advancing
// the three indices byte by byte.
inline void BuildKeyStream(uint32_t digest, unsigned char* __restrict stream) {
    char digestText[kDigestKeyTextLength + 1];
    BuildDigestKeyText(digest, digestText);
    unsigned char a[kRepeatA], b[kRepeatB], c[kRepeatC];
    FillPattern(kCipherKeyA, kCycleA, kDigestKeyTextLength, a, kRepeatA);
    FillPattern(kCipherKeyB, kCycleB, kDigestKeyTextLength / 2, b, kRepeatB);
    FillPattern(reinterpret_cast<const unsigned char*>(digestText), kCycleC,
                2 * kDigestKeyTextLength, c, kRepeatC);
    size_t ia = 0, ib = 0, ic = 0;
    for (size_t at = 0; at < kKeyStreamPeriod;) {
        size_t n = std::min({kKeyStreamPeriod - at, kRepeatA - ia, kRepeatB - ib, kRepeatC - ic});
        for (size_t k = 0; k < n; ++k)
            stream[at + k] = static_cast<unsigned char>(a[ia + k] | b[ib + k] | c[ic + k]);
        at += n;
        ia = ia + n == kRepeatA ? 0 : ia + n;
        ib = ib + n == kRepeatB ? 0 : ib + n;
        ic = ic + n == kRepeatC ? 0 : ic + n;
    }
}

template <CipherDirection direction>
inline void ApplyStream(unsigned char* __restrict data, const unsigned char* __restrict key,
                        size_t n) {
    for (size_t i = 0; i < n; ++i)
        data[i] = static_cast<unsigned char>(
            direction == CipherDirection::Decipher ? data[i] + key[i] : data[i] - key[i]);
}

// The same from one area into another, in one pass instead of a copy and a
// pass in place.
template <CipherDirection direction>
inline void ApplyStreamCopy(unsigned char* __restrict out, const unsigned char* __restrict in,
                            const unsigned char* __restrict key, size_t n) {
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>(
            direction == CipherDirection::Decipher ? in[i] + key[i] : in[i] - key[i]);
}

// One period of the stream, then long add or subtract loops over the area,
// in place or (copying) from in to out.
template <CipherDirection direction, bool copying>
inline void CipherArea(const unsigned char* in, unsigned char* out, size_t length,
                       const unsigned char* stream) {
    for (size_t at = 0; at < length; at += kKeyStreamPeriod) {
        const size_t n = std::min(length - at, kKeyStreamPeriod);
        if (copying)
            ApplyStreamCopy<direction>(out + at, in + at, stream, n);
        else
            ApplyStream<direction>(out + at, stream, n);
    }
}

// The stream of the latest digest is kept: building it afresh cost about a
// tenth of a pass over a full record area, and reads and writes of one
// document use one digest. It is made of the digest alone, which the
// document's header holds in memory anyway.
const unsigned char* KeyStreamFor(uint32_t digest) {
    static unsigned char stream[kKeyStreamPeriod];
    static uint32_t builtFor = 0;
    static bool built = false;
    if (!built || builtFor != digest) {
        BuildKeyStream(digest, stream);
        builtFor = digest;
        built = true;
    }
    return stream;
}

// The same compiled for the wider vectors of processors that have them; the
// baseline build may only assume SSE2.
template <CipherDirection direction, bool copying>
__attribute__((target("avx2"))) void CipherAreaWide(const unsigned char* in, unsigned char* out,
                                                    size_t length, const unsigned char* stream) {
    CipherArea<direction, copying>(in, out, length, stream);
}

template <CipherDirection direction, bool copying>
void CipherAreaBest(const unsigned char* in, unsigned char* out, size_t length, uint32_t digest) {
    static const bool wide = __builtin_cpu_supports("avx2");
    const unsigned char* stream = KeyStreamFor(digest);
    if (wide)
        CipherAreaWide<direction, copying>(in, out, length, stream);
    else
        CipherArea<direction, copying>(in, out, length, stream);
}

template <bool copying>
void CipherAreaFor(const void* from, void* to, size_t length, uint32_t digest,
                   CipherDirection direction) {
    const auto* in = static_cast<const unsigned char*>(from);
    auto* out = static_cast<unsigned char*>(to);
    if (direction == CipherDirection::Decipher)
        CipherAreaBest<CipherDirection::Decipher, copying>(in, out, length, digest);
    else
        CipherAreaBest<CipherDirection::Encipher, copying>(in, out, length, digest);
}

} // namespace

char* FormatHexBytes(const unsigned char* bytes, size_t count, char* output) {
    static const char digits[] = "0123456789ABCDEF";
    char* out = output;
    for (size_t i = 0; i < count; ++i) {
        *out++ = digits[bytes[i] >> 4];
        *out++ = digits[bytes[i] & 15];
        *out++ = ' ';
    }
    *out = '\0';
    return output;
}

void BuildDigestKeyText(uint32_t digest, char output[kDigestKeyTextLength + 1]) {
    uint32_t keyed = digest | kDigestKeyMask;
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(keyed), static_cast<unsigned char>(keyed >> 8),
        static_cast<unsigned char>(keyed >> 16), static_cast<unsigned char>(keyed >> 24)};
    char pairs[4 * 3 + 1];
    FormatHexBytes(bytes, 4, pairs);
    constexpr size_t kept = 4 * 3 - 1; // the final blank is dropped
    memcpy(output, pairs, kept);
    FormatHexBytes(reinterpret_cast<const unsigned char*>(pairs), kept, output + kept);
}

int RecordCipher(void* area, size_t length, uint32_t digest, CipherDirection direction) {
    if (length)
        CipherAreaFor<false>(area, area, length, digest, direction);
    return 1;
}

int RecordCipherCopy(const void* from, void* to, size_t length, uint32_t digest,
                     CipherDirection direction) {
    if (length)
        CipherAreaFor<true>(from, to, length, digest, direction);
    return 1;
}
