#include "ui/dialog_template.h"

#include "support/box_template_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// Reads a classic template back the way the dialog manager does, checking
// on the way that every text is widened ASCII and every item is aligned.
class TemplateReader {
  public:
    // Only a reference is kept, so the block must outlive the reader.
    explicit TemplateReader(const std::vector<unsigned char>& block) : block_(block) {}

    // Words are stored low byte first. at() throws past the end, so a template that is cut short
    // fails the test instead of reading stray memory.
    uint16_t Word() {
        uint16_t value = uint16_t(block_.at(at_) | block_.at(at_ + 1) << 8);
        at_ += 2;
        return value;
    }
    uint32_t Dword() {
        // The low half is read in a statement of its own because C++ does not fix the order of two
        // Word() calls within one expression.
        uint32_t low = Word();
        return low | uint32_t(Word()) << 16;
    }
    std::string Text() {
        std::string text;
        // The condition also consumes the terminating zero, which leaves the cursor on the next
        // field. An empty text is thus a single zero word.
        for (uint16_t unit; (unit = Word()) != 0;) {
            EXPECT_LT(unit, 0x80) << "at " << at_;
            text += char(unit);
        }
        return text;
    }
    size_t AlignToItem() {
        // Alignment is counted from the start of the block, not from its address, and the skipped
        // bytes must be zero.
        for (; at_ % 4; ++at_)
            EXPECT_EQ(block_.at(at_), 0) << "padding at " << at_;
        return at_;
    }
    size_t Position() const { return at_; }

  private:
    const std::vector<unsigned char>& block_;
    size_t at_ = 0;
};

struct ItemRead {
    // Counted from the start of the block, after the padding.
    size_t offset;
    uint32_t style, extendedStyle;
    int16_t x, y, width, height;
    uint16_t id, classOrdinal;
    std::string title;
};

struct TemplateRead {
    uint32_t style, extendedStyle;
    uint16_t count;
    int16_t x, y, width, height;
    std::string caption;
    // Stays 0, with an empty face, when the style lacks SetFont.
    uint16_t pointSize = 0;
    std::string face;
    std::vector<ItemRead> items;
    size_t end;
};

TemplateRead ReadTemplate(const std::vector<unsigned char>& block) {
    TemplateReader in(block);
    TemplateRead t;
    t.style = in.Dword();
    t.extendedStyle = in.Dword();
    t.count = in.Word();
    t.x = int16_t(in.Word());
    t.y = int16_t(in.Word());
    t.width = int16_t(in.Word());
    t.height = int16_t(in.Word());
    EXPECT_EQ(in.Word(), 0) << "menu";
    EXPECT_EQ(in.Word(), 0) << "class";
    t.caption = in.Text();
    if (t.style & TemplateStyle::kSetFont) {
        t.pointSize = in.Word();
        t.face = in.Text();
    }
    for (unsigned i = 0; i < t.count; ++i) {
        ItemRead item;
        item.offset = in.AlignToItem();
        item.style = in.Dword();
        item.extendedStyle = in.Dword();
        item.x = int16_t(in.Word());
        item.y = int16_t(in.Word());
        item.width = int16_t(in.Word());
        item.height = int16_t(in.Word());
        item.id = in.Word();
        EXPECT_EQ(in.Word(), 0xFFFF) << "class ordinal marker";
        item.classOrdinal = in.Word();
        item.title = in.Text();
        EXPECT_EQ(in.Word(), 0) << "creation data";
        t.items.push_back(item);
    }
    t.end = in.Position();
    return t;
}

} // namespace

TEST(WideCopy, WidensEveryCharacterAndCountsTheTerminator) {
    unsigned char out[12] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA,
                             0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    // The count is in 16-bit units, not bytes: three characters and the terminator make 4 units,
    // or 8 bytes. The ninth byte must therefore still be 0xAA.
    EXPECT_EQ(WideCopy(out, "#27"), 4u);
    const unsigned char expected[] = {'#', 0, '2', 0, '7', 0, 0, 0, 0xAA};
    EXPECT_EQ(std::vector<unsigned char>(out, out + 9),
              std::vector<unsigned char>(expected, expected + 9));
    EXPECT_EQ(WideCopy(out, ""), 1u);
}

TEST(AlignDword, RoundsUpToMultiplesOfFour) {
    const uintptr_t cases[][2] = {{0, 0}, {1, 4}, {3, 4}, {4, 4}, {5, 8}, {162, 164}, {1561, 1564}};
    for (const auto& c : cases)
        EXPECT_EQ(AlignDword(c[0]), c[1]) << c[0];
}

TEST(BoxTemplate, LaysOutHeaderIconTextAndButtonsByCount) {
    // Fewer than one button or more than three give the nearest row.
    const std::vector<BoxControl>&one = kBoxButtonRows[0], &two = kBoxButtonRows[1],
          &three = kBoxButtonRows[2];
    struct Case {
        int buttons;
        size_t size;
        std::vector<size_t> offsets;
        const std::vector<BoxControl>& row;
    } cases[] = {
        {0, 158, {72, 100, 128}, one},
        {1, 158, {72, 100, 128}, one},
        {2, 196, {72, 100, 128, 164}, two},
        {3, 236, {72, 100, 128, 164, 196}, three},
        {7, 236, {72, 100, 128, 164, 196}, three},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        // The zero fill lets the loop below recognise nonzero bytes written beyond the returned
        // size.
        std::vector<unsigned char> block(kBoxTemplateBlock, 0);
        ASSERT_EQ(WriteBoxTemplate(block.data(), block.size(), c.buttons), c.size);
        TemplateRead t = ReadTemplate(block);
        EXPECT_EQ(t.end, c.size);
        for (size_t i = c.size; i < block.size(); ++i)
            ASSERT_EQ(block[i], 0) << "beyond the template at " << i;

        EXPECT_EQ(t.style, kBoxFrame.style);
        EXPECT_EQ(t.extendedStyle, 0u);
        EXPECT_EQ(std::vector<int>({t.x, t.y, t.width, t.height}),
                  std::vector<int>({kBoxFrame.x, kBoxFrame.y, kBoxFrame.width, kBoxFrame.height}));
        EXPECT_EQ(t.caption, kBoxFrame.caption);
        EXPECT_EQ(t.pointSize, kBoxFrame.pointSize);
        EXPECT_EQ(t.face, kBoxFrame.face);

        const std::vector<BoxControl> controls = BoxControls(c.row);
        EXPECT_EQ(t.count, controls.size());
        // These sizes are asserted before the loop because it indexes all three vectors together.
        ASSERT_EQ(t.items.size(), controls.size());
        ASSERT_EQ(c.offsets.size(), controls.size());
        for (size_t i = 0; i < controls.size(); ++i) {
            const BoxControl& e = controls[i];
            const ItemRead& item = t.items[i];
            SCOPED_TRACE(e.title);
            SCOPED_TRACE(e.id);
            EXPECT_EQ(item.offset, c.offsets[i]);
            EXPECT_EQ(item.extendedStyle, 0u);
            EXPECT_EQ(item.style, e.style);
            EXPECT_EQ(std::vector<int>(
                          {item.id, item.classOrdinal, item.x, item.y, item.width, item.height}),
                      std::vector<int>({e.id, e.classOrdinal, e.x, e.y, e.width, e.height}));
            EXPECT_EQ(item.title, e.title);
        }
    }
}

TEST(BoxTemplate, CountsBelowOneAndAboveThreeAreTakenAsOneAndThree) {
    for (const auto& [asked, taken] : {std::pair{0, 1}, std::pair{-5, 1}, std::pair{4, 3}}) {
        SCOPED_TRACE(asked);
        // Both blocks start out equal, so comparing them whole also covers the bytes behind the
        // templates.
        std::vector<unsigned char> a(kBoxTemplateBlock, 0), b(kBoxTemplateBlock, 0);
        const size_t size = WriteBoxTemplate(a.data(), a.size(), asked);
        ASSERT_GT(size, 0u);
        EXPECT_EQ(WriteBoxTemplate(b.data(), b.size(), taken), size);
        EXPECT_EQ(a, b);
    }
}

TEST(DialogTemplate, WritesAnyHeaderAndItemsAndRefusesWhatDoesNotFit) {
    using namespace TemplateStyle;
    DialogHeader header = {kPopup | kVisible | kCaption | kModalFrame | kSetFont,
                           0x00000088,
                           0,
                           0,
                           320,
                           172,
                           "Printing"};
    DialogItem items[] = {
        {kChild | kVisible | kStaticBitmap, 7, 7, 104, 159, kUnaddressed, kStaticClass, "#1999"},
        {kChild | kVisible | kTabStop | kBorder, 150, 20, 160, 12, 111, kEditClass, nullptr},
        {kChild | kVisible, -1, -2, 25, 8, kUnaddressed, kStaticClass, "&Header"},
    };
    std::vector<unsigned char> block(kTemplateBlock, 0);
    size_t size = WriteDialogTemplate(block.data(), block.size(), header, items, 3);
    ASSERT_GT(size, 0u);
    TemplateRead t = ReadTemplate(block);
    EXPECT_EQ(t.end, size);
    EXPECT_EQ(t.extendedStyle, 0x88u);
    EXPECT_EQ(t.count, 3);
    EXPECT_EQ(t.caption, "Printing");
    ASSERT_EQ(t.items.size(), 3u);
    EXPECT_EQ(t.items[0].id, 0xFFFF);
    EXPECT_EQ(t.items[0].title, "#1999");
    EXPECT_EQ(t.items[1].classOrdinal, 0x81);
    EXPECT_EQ(t.items[1].title, "");
    for (const ItemRead& item : t.items)
        EXPECT_EQ(item.extendedStyle, 0u) << item.id;
    EXPECT_EQ(t.items[2].x, -1);
    EXPECT_EQ(t.items[2].y, -2);

    // Without DS_SETFONT the header carries no font fields.
    DialogHeader plain = {kPopup | kVisible, 0, 1, 2, 3, 4, "x"};
    std::vector<unsigned char> small(64, 0);
    EXPECT_EQ(WriteDialogTemplate(small.data(), small.size(), plain, nullptr, 0), 26u);

    // A block one byte short of the template is refused, never overrun.
    for (size_t capacity : {size - 1, size_t(10), size_t(0)}) {
        std::vector<unsigned char> tight(capacity + 16, 0xEE);
        EXPECT_EQ(WriteDialogTemplate(tight.data(), capacity, header, items, 3), 0u) << capacity;
        for (size_t i = capacity; i < tight.size(); ++i)
            ASSERT_EQ(tight[i], 0xEE) << capacity << " overran at " << i;
    }
    std::vector<unsigned char> box(157, 0);
    EXPECT_EQ(WriteBoxTemplate(box.data(), box.size(), 1), 0u);

    // A block of exactly the template's size holds it.
    std::vector<unsigned char> exact(size, 0);
    EXPECT_EQ(WriteDialogTemplate(exact.data(), exact.size(), header, items, 3), size);
    EXPECT_TRUE(std::equal(exact.begin(), exact.end(), block.begin()));
    EXPECT_EQ(WriteDialogTemplate(small.data(), 26, plain, nullptr, 0), 26u);
    box.assign(158, 0);
    EXPECT_EQ(WriteBoxTemplate(box.data(), box.size(), 1), 158u);
}
