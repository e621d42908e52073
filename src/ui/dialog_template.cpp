#include "ui/dialog_template.h"

#include <cstring>

namespace {

// A write position that refuses to pass the end of the block.
class TemplateWriter {
  public:
    TemplateWriter(unsigned char* block, size_t capacity) : block_(block), capacity_(capacity) {}

    // Stores the low byte first: 0x1234 becomes 34 12.
    void Word(uint16_t value) {
        if (Room(2)) {
            block_[at_] = static_cast<unsigned char>(value);
            block_[at_ + 1] = static_cast<unsigned char>(value >> 8);
            at_ += 2;
        }
    }
    void Dword(uint32_t value) {
        Word(static_cast<uint16_t>(value));
        Word(static_cast<uint16_t>(value >> 16));
    }
    void Text(const char* text) {
        if (!text)
            text = "";
        // The extra 1 reserves the terminating zero, so "OK" needs 6 bytes.
        if (Room(2 * (std::strlen(text) + 1)))
            at_ += 2 * WideCopy(block_ + at_, text);
    }
    // Rounds the offset, not the address: items are aligned in memory only if the block itself is.
    void Align() {
        size_t next = AlignDword(at_);
        if (Room(next - at_))
            at_ = next;
    }
    size_t Used() const { return failed_ ? 0 : at_; }

  private:
    bool Room(size_t bytes) {
        // at_ never passes capacity_, so this subtraction cannot wrap, whereas at_ + bytes could.
        if (failed_ || bytes > capacity_ - at_)
            failed_ = true;
        return !failed_;
    }

    unsigned char* block_;
    size_t capacity_;
    size_t at_ = 0;
    bool failed_ = false;
};

void WriteItem(TemplateWriter& out, const DialogItem& item) {
    out.Align();
    out.Dword(item.style);
    out.Dword(0); // items never carry an extended style
    out.Word(static_cast<uint16_t>(item.x));
    out.Word(static_cast<uint16_t>(item.y));
    out.Word(static_cast<uint16_t>(item.width));
    out.Word(static_cast<uint16_t>(item.height));
    out.Word(item.id);
    // Announces that the next word is a class ordinal, not the start of a class name.
    out.Word(0xFFFF);
    out.Word(item.classOrdinal);
    out.Text(item.title);
    out.Word(0); // no creation data
}

} // namespace

size_t WideCopy(void* destination, const char* text) {
    unsigned char* out = static_cast<unsigned char*>(destination);
    size_t units = 0;
    do {
        out[2 * units] = static_cast<unsigned char>(text[units]);
        out[2 * units + 1] = 0;
    } while (text[units++] != '\0');
    return units;
}

size_t WriteDialogTemplate(unsigned char* block, size_t capacity, const DialogHeader& header,
                           const DialogItem* items, size_t count) {
    TemplateWriter out(block, capacity);
    out.Dword(header.style);
    out.Dword(header.extendedStyle);
    out.Word(static_cast<uint16_t>(count));
    out.Word(static_cast<uint16_t>(header.x));
    out.Word(static_cast<uint16_t>(header.y));
    out.Word(static_cast<uint16_t>(header.width));
    out.Word(static_cast<uint16_t>(header.height));
    out.Word(0); // no menu
    out.Word(0); // the standard dialog class
    out.Text(header.caption);
    if (header.style & TemplateStyle::kSetFont) {
        out.Word(header.pointSize);
        out.Text(header.faceName);
    }
    for (size_t i = 0; i < count; ++i)
        WriteItem(out, items[i]);
    return out.Used();
}

size_t WriteBoxTemplate(unsigned char* block, size_t capacity, int buttons) {
    using namespace TemplateStyle;
    int n = buttons < 1 ? 1 : buttons > 3 ? 3 : buttons;
    const uint32_t button = kChild | kVisible | kTabStop;
    static const int16_t firstButtonX[] = {91, 69, 46};

    DialogHeader header = {kPopup | kVisible | kCaption | kSysMenu | kModalFrame | kSetFont |
                               kSysModal,
                           0,
                           90,
                           70,
                           220,
                           85,
                           "DialogTmp"};
    DialogItem items[5] = {
        {kChild | kVisible | kStaticIcon, 8, 9, 18, 20, 100, kStaticClass, " "},
        {kChild | kVisible | kStaticNoPrefix, 37, 8, 175, 56, 101, kStaticClass, " "},
        {button | kDefPushButton, firstButtonX[n - 1], 65, 36, 14, uint16_t(n == 1 ? 1 : 6),
         kButtonClass, n == 1 ? "OK" : "&Yes"},
        {button | kPushButton, int16_t(n == 2 ? 115 : 92), 65, 36, 14, 7, kButtonClass, "&No"},
        {button | kPushButton, 138, 65, 36, 14, 2, kButtonClass, "&Cancel"},
    };
    return WriteDialogTemplate(block, capacity, header, items, 2 + n);
}
