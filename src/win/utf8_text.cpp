#include "win/utf8_text.h"

#include "win/handles.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <utility>

namespace {

// A UTF-16 working copy on the heap, wiped before it is freed: a secret
// passes through one on its way between two encodings.
class WipedWide {
  public:
    WipedWide() = default;
    explicit WipedWide(int units)
        : data_(units > 0 ? new (std::nothrow) wchar_t[static_cast<size_t>(units)] : nullptr),
          units_(data_ ? units : 0) {}
    WipedWide(WipedWide&& other) noexcept { *this = std::move(other); }
    WipedWide& operator=(WipedWide&& other) noexcept {
        if (this != &other) {
            Wipe();
            data_ = std::move(other.data_);
            units_ = std::exchange(other.units_, 0);
        }
        return *this;
    }
    ~WipedWide() { Wipe(); }
    wchar_t* get() const { return data_.get(); }
    int units() const { return units_; }

  private:
    void Wipe() {
        if (data_)
            WipeMemory(data_.get(), static_cast<size_t>(units_) * sizeof(wchar_t));
    }
    std::unique_ptr<wchar_t[]> data_;
    int units_ = 0;
};

int ClampToInt(size_t size) {
    return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

UINT Resolve(UINT codePage) {
    if (codePage == CP_ACP)
        return GetACP();
    if (codePage == CP_OEMCP)
        return GetOEMCP();
    return codePage;
}

// The code pages that take neither flags nor a default character from
// WideCharToMultiByte, and those that take no flags (they hold no
// look-alikes to refuse).
bool TakesNoDefault(UINT codePage) {
    return codePage == CP_UTF8 || codePage == CP_UTF7 || codePage == 54936;
}
bool TakesNoFlags(UINT codePage) {
    return TakesNoDefault(codePage) || codePage == 42 || codePage == 52936 ||
           (codePage >= 50220 && codePage <= 50229) || (codePage >= 57002 && codePage <= 57011);
}

// The text's UTF-16 units in a wiped copy; false when the code page cannot
// read it (or memory is short). An empty text gives no units.
bool Widen(UINT codePage, const char* text, size_t length, WipedWide& wide, int& units) {
    units = 0;
    if (length == 0)
        return true;
    if (length > INT_MAX)
        return false;
    int needed = MultiByteToWideChar(codePage, 0, text, static_cast<int>(length), nullptr, 0);
    if (needed <= 0)
        return false;
    WipedWide made(needed);
    if (!made.get())
        return false;
    units = MultiByteToWideChar(codePage, 0, text, static_cast<int>(length), made.get(), needed);
    wide = std::move(made);
    return units > 0;
}

// WideCharToMultiByte with a '?' for what the code page cannot hold rather
// than a look-alike, which would silently be a different text.
int Narrow(UINT codePage, const wchar_t* wide, int units, char* out, int size, bool& lost) {
    BOOL usedDefault = FALSE;
    codePage = Resolve(codePage);
    bool noDefault = TakesNoDefault(codePage);
    int written = WideCharToMultiByte(codePage, TakesNoFlags(codePage) ? 0 : WC_NO_BEST_FIT_CHARS,
                                      wide, units, out, size, noDefault ? nullptr : "?",
                                      noDefault ? nullptr : &usedDefault);
    lost = usedDefault != FALSE;
    return written;
}

bool NarrowIntoString(UINT codePage, const wchar_t* wide, int units, std::string& out) {
    out.clear();
    bool lost = false;
    if (units == 0)
        return true;
    int needed = Narrow(codePage, wide, units, nullptr, 0, lost);
    if (needed <= 0)
        return false;
    out.resize(static_cast<size_t>(needed));
    if (Narrow(codePage, wide, units, &out[0], needed, lost) != needed) {
        out.clear();
        return false;
    }
    return !lost;
}

// A failed write leaves nothing of the text behind, not even the part that
// fitted.
bool Refuse(void* buffer, size_t bytes) {
    WipeMemory(buffer, bytes);
    return false;
}

bool NarrowIntoBuffer(UINT codePage, const wchar_t* wide, int units, char* buffer, size_t size) {
    if (units == 0) {
        buffer[0] = '\0';
        return true;
    }
    bool lost = false;
    int written = Narrow(codePage, wide, units, buffer, ClampToInt(size - 1), lost);
    if (written <= 0)
        return Refuse(buffer, size);
    buffer[written] = '\0';
    return !lost;
}

// Every character below U+0300 is a starter that nothing composes with, so
// a text of them alone is already in form C.
bool IsBelowCombiningMarks(const wchar_t* text, int units) {
    for (int i = 0; i < units; ++i) {
        if (text[i] >= 0x300)
            return false;
    }
    return true;
}

bool CopyWide(const WipedWide& text, int units, WipedWide& copy, int& copyUnits) {
    WipedWide made(units);
    if (!made.get())
        return false;
    std::memcpy(made.get(), text.get(), static_cast<size_t>(units) * sizeof(wchar_t));
    copy = std::move(made);
    copyUnits = units;
    return true;
}

bool NormalizeWide(const WipedWide& text, int units, WipedWide& nfc, int& nfcUnits) {
    nfcUnits = 0;
    if (units == 0)
        return true;
    if (IsBelowCombiningMarks(text.get(), units))
        return CopyWide(text, units, nfc, nfcUnits);
    // Wine's NormalizeString leaves its working copy of the text in freed
    // heap (measured). Normalising a harmless text of the same length right
    // after takes the same block again and overwrites it; its buffers are
    // made first, so that they do not take that block themselves.
    std::wstring decoy(static_cast<size_t>(units), L'a');
    decoy[0] = L'\x0301';
    int estimate = NormalizeString(NormalizationC, text.get(), units, nullptr, 0);
    std::wstring decoyOut(static_cast<size_t>(estimate > 0 ? estimate : 1) * 2, L'\0');
    bool done = false;
    // Composition may need more room than the estimate; each refusal says
    // how much (as a negative count, or not at all).
    for (int attempt = 0; attempt < 8 && estimate > 0 && !done; ++attempt) {
        WipedWide made(estimate);
        if (!made.get())
            break;
        int written = NormalizeString(NormalizationC, text.get(), units, made.get(), estimate);
        if (written > 0) {
            nfc = std::move(made);
            nfcUnits = written;
            done = true;
        } else if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
            break;
        } else {
            estimate = written < 0 ? -written : estimate * 2;
        }
    }
    NormalizeString(NormalizationC, decoy.c_str(), units, &decoyOut[0],
                    static_cast<int>(decoyOut.size()));
    return done;
}

} // namespace

bool AnsiCodePageIsUtf8() {
    return GetACP() == CP_UTF8;
}

std::wstring WideFromUtf8(const char* text) {
    return text ? WideFromUtf8(text, std::strlen(text)) : std::wstring();
}

std::wstring WideFromUtf8(const char* text, size_t length) {
    std::wstring wide;
    if (!text || length == 0 || length > INT_MAX)
        return wide;
    int bytes = static_cast<int>(length);
    int units = MultiByteToWideChar(CP_UTF8, 0, text, bytes, nullptr, 0);
    if (units <= 0)
        return wide;
    wide.resize(static_cast<size_t>(units));
    MultiByteToWideChar(CP_UTF8, 0, text, bytes, &wide[0], units);
    return wide;
}

std::string Utf8FromWide(const wchar_t* text) {
    return text ? Utf8FromWide(text, std::wcslen(text)) : std::string();
}

std::string Utf8FromWide(const wchar_t* text, size_t length) {
    std::string utf8;
    if (text && length <= INT_MAX)
        NarrowIntoString(CP_UTF8, text, static_cast<int>(length), utf8);
    return utf8;
}

bool WideFromUtf8(const char* text, wchar_t* buffer, size_t size) {
    if (!buffer || size == 0)
        return false;
    size_t length = text ? std::strlen(text) : 0;
    if (length == 0) {
        buffer[0] = L'\0';
        return true;
    }
    if (length > INT_MAX)
        return Refuse(buffer, size * sizeof(wchar_t));
    int written = MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(length), buffer,
                                      ClampToInt(size - 1));
    if (written <= 0)
        return Refuse(buffer, size * sizeof(wchar_t));
    buffer[written] = L'\0';
    return true;
}

bool Utf8FromWide(const wchar_t* text, char* buffer, size_t size) {
    if (!buffer || size == 0)
        return false;
    size_t length = text ? std::wcslen(text) : 0;
    if (length > INT_MAX)
        return Refuse(buffer, size);
    return NarrowIntoBuffer(CP_UTF8, text, static_cast<int>(length), buffer, size);
}

bool Utf8FromCodePage(UINT codePage, const char* text, std::string& utf8) {
    // The text may be the result's own: it is read whole before the result
    // is written.
    WipedWide wide;
    int units = 0;
    bool read = !text || Widen(codePage, text, std::strlen(text), wide, units);
    utf8.clear();
    return read && NarrowIntoString(CP_UTF8, wide.get(), units, utf8);
}

bool CodePageFromUtf8(UINT codePage, const char* text, std::string& out) {
    WipedWide wide;
    int units = 0;
    bool read = !text || Widen(CP_UTF8, text, std::strlen(text), wide, units);
    out.clear();
    return read && NarrowIntoString(codePage, wide.get(), units, out);
}

bool Utf8FromCodePage(UINT codePage, const char* text, char* buffer, size_t size) {
    if (!buffer || size == 0)
        return false;
    WipedWide wide;
    int units = 0;
    if (!Widen(codePage, text ? text : "", text ? std::strlen(text) : 0, wide, units))
        return Refuse(buffer, size);
    return NarrowIntoBuffer(CP_UTF8, wide.get(), units, buffer, size);
}

bool CodePageFromUtf8(UINT codePage, const char* text, char* buffer, size_t size) {
    if (!buffer || size == 0)
        return false;
    WipedWide wide;
    int units = 0;
    if (!Widen(CP_UTF8, text ? text : "", text ? std::strlen(text) : 0, wide, units))
        return Refuse(buffer, size);
    return NarrowIntoBuffer(codePage, wide.get(), units, buffer, size);
}

AnsiTextAsUtf8::AnsiTextAsUtf8(const char* text) : text_(text ? text : "") {
    if (!AnsiCodePageIsUtf8()) {
        Utf8FromCodePage(CP_ACP, text_, converted_);
        text_ = converted_.c_str();
    }
}

Utf8TextAsAnsi::Utf8TextAsAnsi(const char* text) : text_(text ? text : "") {
    if (!AnsiCodePageIsUtf8()) {
        complete_ = CodePageFromUtf8(CP_ACP, text_, converted_);
        text_ = converted_.c_str();
    }
}

namespace {

// The identity between two texts that are both UTF-8: a bounded copy that
// refuses what does not fit.
bool CopyWhole(const char* text, char* buffer, size_t size) {
    if (!buffer || size == 0)
        return false;
    if (!text)
        text = "";
    size_t length = strnlen(text, size);
    if (length == size)
        return Refuse(buffer, size);
    if (text != buffer)
        std::memmove(buffer, text, length + 1);
    return true;
}

} // namespace

bool Utf8FromAnsi(const char* text, char* buffer, size_t size) {
    if (AnsiCodePageIsUtf8())
        return CopyWhole(text, buffer, size);
    return Utf8FromCodePage(CP_ACP, text, buffer, size);
}

bool AnsiFromUtf8(const char* text, char* buffer, size_t size) {
    if (AnsiCodePageIsUtf8())
        return CopyWhole(text, buffer, size);
    return CodePageFromUtf8(CP_ACP, text, buffer, size);
}

bool NormalizeUtf8(const char* text, std::string& nfc) {
    WipedWide wide, normal;
    int units = 0, normalUnits = 0;
    bool read = !text || (Widen(CP_UTF8, text, std::strlen(text), wide, units) &&
                          NormalizeWide(wide, units, normal, normalUnits));
    nfc.clear();
    return read && NarrowIntoString(CP_UTF8, normal.get(), normalUnits, nfc);
}

bool NormalizeUtf8(const char* text, char* buffer, size_t size) {
    if (!buffer || size == 0)
        return false;
    WipedWide wide, normal;
    int units = 0, normalUnits = 0;
    if (!text)
        text = "";
    if (!Widen(CP_UTF8, text, std::strlen(text), wide, units) ||
        !NormalizeWide(wide, units, normal, normalUnits))
        return Refuse(buffer, size);
    return NarrowIntoBuffer(CP_UTF8, normal.get(), normalUnits, buffer, size);
}

namespace {

// UTF-16 of a UTF-8 text, its zero included, for the W calls; empty when
// it cannot be had.
WipedWide ZeroEndedWide(const char* utf8, bool& made) {
    WipedWide wide;
    int units = 0;
    made = Widen(CP_UTF8, utf8 ? utf8 : "", std::strlen(utf8 ? utf8 : "") + 1, wide, units);
    return wide;
}

} // namespace

BOOL SetWindowTextUtf8(HWND window, const char* utf8) {
    if (AnsiCodePageIsUtf8())
        return SetWindowTextA(window, utf8);
    bool made = false;
    const WipedWide wide = ZeroEndedWide(utf8, made);
    return made && SetWindowTextW(window, wide.get());
}

int GetWindowTextUtf8(HWND window, char* buffer, int size) {
    if (AnsiCodePageIsUtf8())
        return GetWindowTextA(window, buffer, size);
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    const int units = GetWindowTextLengthW(window);
    if (units <= 0)
        return 0;
    const WipedWide wide(units + 1);
    if (!wide.get())
        return 0;
    const int got = GetWindowTextW(window, wide.get(), units + 1);
    const bool whole =
        NarrowIntoBuffer(CP_UTF8, wide.get(), got, buffer, static_cast<size_t>(size));
    return whole ? static_cast<int>(std::strlen(buffer)) : 0;
}

LRESULT SendTextMessageUtf8(HWND window, UINT message, WPARAM wParam, const char* utf8) {
    if (AnsiCodePageIsUtf8())
        return SendMessageA(window, message, wParam, reinterpret_cast<LPARAM>(utf8));
    bool made = false;
    const WipedWide wide = ZeroEndedWide(utf8, made);
    return made ? SendMessageW(window, message, wParam, reinterpret_cast<LPARAM>(wide.get()))
                : CB_ERR;
}
