// The secret block's pages: how many, their lock and dump flags, who owns
// them after a move, and that they are wiped before they go back.
#include "document/store/secret_block.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The pages whose unmapping is watched, and what they held then.
struct Unmapping {
    const void* watched = nullptr;
    bool seen = false, allZero = false;
    size_t length = 0;
};
Unmapping unmapping;

} // namespace

// Pages cannot be read once they are unmapped, so whether the block wiped
// them is seen here, in the test program's own munmap, just before.
extern "C" int munmap(void* address, size_t length) noexcept {
    if (address && address == unmapping.watched) {
        const unsigned char* bytes = static_cast<const unsigned char*>(address);
        unmapping.seen = true;
        unmapping.length = length;
        unmapping.allZero = true;
        for (size_t i = 0; i < length; ++i)
            unmapping.allZero = unmapping.allZero && bytes[i] == 0;
    }
    return static_cast<int>(syscall(SYS_munmap, address, length));
}

namespace {

size_t Page() {
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// The kernel's flags of the mapping that holds the address ("lo" locked,
// "dd" left out of core dumps), with a blank before each.
std::string FlagsOf(const void* address) {
    std::ifstream smaps("/proc/self/smaps");
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long long from = 0, to = 0;
        char dash = 0;
        if (sscanf(line.c_str(), "%llx%c%llx", &from, &dash, &to) == 3 && dash == '-' &&
            line.find(':') > line.find(' '))
            inside = from <= at && at < to;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            return line.substr(8) + " ";
    }
    return "";
}

bool Mapped(const void* address, size_t length) {
    std::vector<unsigned char> resident(length / Page() + 1);
    return mincore(const_cast<void*>(address), length, resident.data()) == 0 || errno != ENOMEM;
}

void Fill(SecretBlock& block, unsigned char value) {
    memset(block.data(), value, block.page_bytes());
}

// Watches the block's pages, lets them go by the action, and says whether
// they were unmapped whole and wiped first.
template <typename Action> void ExpectWipedAndUnmapped(const SecretBlock& block, Action letGo) {
    const void* pages = block.data();
    const size_t length = block.page_bytes();
    unmapping = {pages};
    letGo();
    EXPECT_TRUE(unmapping.seen);
    EXPECT_EQ(unmapping.length, length);
    EXPECT_TRUE(unmapping.allZero) << "the pages went back with their secret";
    EXPECT_FALSE(Mapped(pages, length));
    unmapping = {};
}

} // namespace

TEST(WipeSecret, ZeroesExactlyTheBytesGiven) {
    struct Case {
        size_t from, size;
    } cases[] = {{0, 1}, {3, 17}, {0, 64}, {63, 1}, {10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "+" << c.size);
        unsigned char bytes[64];
        memset(bytes, 0xA5, sizeof bytes);
        WipeSecret(bytes + c.from, c.size);
        for (size_t i = 0; i < sizeof bytes; ++i)
            EXPECT_EQ(bytes[i], i >= c.from && i < c.from + c.size ? 0 : 0xA5) << i;
    }
    WipeSecret(nullptr, 8);
}

// AddressSanitizer's mlock answers success and locks nothing.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMlockIsReal = false;
#else
constexpr bool kMlockIsReal = true;
#endif

TEST(SecretBlock, TakesWholeZeroedPagesKeptOutOfDumpsAndLockedWhenItSaysSo) {
    const size_t page = Page();
    struct Case {
        size_t size, pages;
    } cases[] = {{1, 1}, {page - 1, 1}, {page, 1}, {page + 1, 2}, {3 * page, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::optional<SecretBlock> held(c.size);
        SecretBlock& block = *held;
        ASSERT_TRUE(block);
        EXPECT_EQ(block.size(), c.size);
        EXPECT_EQ(block.page_bytes(), c.pages * page);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block.data()) % page, 0u);
        for (size_t i = 0; i < block.page_bytes(); ++i)
            ASSERT_EQ(block.data()[i], 0) << i;
        const std::string flags = FlagsOf(block.data());
        ASSERT_FALSE(flags.empty());
        EXPECT_NE(flags.find(" dd "), std::string::npos) << flags;
        if (kMlockIsReal) {
            EXPECT_EQ(flags.find(" lo ") != std::string::npos, block.locked()) << flags;
        }
        Fill(block, 0x5A);
        ExpectWipedAndUnmapped(block, [&] { held.reset(); });
    }
}

TEST(SecretBlock, NoSizeOrOneTooLargeGivesAnEmptyBlock) {
    const size_t page = Page();
    for (size_t size : {size_t{0}, SIZE_MAX, SIZE_MAX - page + 2, SIZE_MAX / 2}) {
        SCOPED_TRACE(size);
        SecretBlock block(size);
        EXPECT_FALSE(block);
        EXPECT_EQ(block.data(), nullptr);
        EXPECT_EQ(block.size(), 0u);
        EXPECT_EQ(block.page_bytes(), 0u);
        EXPECT_FALSE(block.locked());
    }
}

TEST(SecretBlock, AMoveHandsThePagesOverAndAnAssignmentWipesWhatItReplaces) {
    SecretBlock first(100);
    ASSERT_TRUE(first);
    Fill(first, 0x11);
    unsigned char* const pages = first.data();
    const bool locked = first.locked();

    SecretBlock second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(first.size(), 0u);
    EXPECT_EQ(first.page_bytes(), 0u);
    EXPECT_FALSE(first.locked());
    EXPECT_EQ(second.data(), pages);
    EXPECT_EQ(second.size(), 100u);
    EXPECT_EQ(second.page_bytes(), Page());
    EXPECT_EQ(second.locked(), locked);
    EXPECT_EQ(second.data()[99], 0x11);

    SecretBlock third(5000);
    Fill(third, 0x22);
    ExpectWipedAndUnmapped(third, [&] { third = std::move(second); });
    EXPECT_FALSE(second);
    EXPECT_EQ(second.size(), 0u);
    EXPECT_EQ(second.page_bytes(), 0u);
    EXPECT_FALSE(second.locked());
    EXPECT_EQ(third.data(), pages);
    EXPECT_EQ(third.size(), 100u);
    EXPECT_EQ(third.page_bytes(), Page());
    EXPECT_EQ(third.locked(), locked);

    SecretBlock& same = third;
    third = std::move(same);
    EXPECT_EQ(third.data(), pages);
    EXPECT_EQ(third.size(), 100u);
    EXPECT_EQ(third.data()[99], 0x11);
}
