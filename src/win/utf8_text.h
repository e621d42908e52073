// Texts between UTF-8 (the program's own), UTF-16 (the W calls: GDI text,
// CF_UNICODETEXT, NormalizeString) and the code page in force (the A calls).
// The manifest asks for UTF-8 as the code page in force; a Windows before 10
// 1903 ignores it and keeps the system's, so every conversion asks GetACP
// instead of assuming either.
//
// Invalid UTF-8 reads as U+FFFD, and a lone surrogate writes as U+FFFD. The
// functions that write into a caller's buffer are the ones for secrets: they
// leave no copy of the text anywhere else (their working copies are wiped),
// and a text that does not fit whole is not written at all.
#pragma once
#include <windows.h>

#include <cstddef>
#include <string>

// True when the code page in force is UTF-8 (the manifest was honoured).
bool AnsiCodePageIsUtf8();

std::wstring WideFromUtf8(const char* text);
std::wstring WideFromUtf8(const char* text, size_t length);
std::string Utf8FromWide(const wchar_t* text);
std::string Utf8FromWide(const wchar_t* text, size_t length);

// Into buffer of size units, always terminated; false and an empty text
// when the whole text does not fit.
bool WideFromUtf8(const char* text, wchar_t* buffer, size_t size);
bool Utf8FromWide(const wchar_t* text, char* buffer, size_t size);

// Between a named code page (a document's, the system's) and UTF-8. Writing
// into the code page returns false when it cannot hold every character; each
// such character is then written as '?' (no look-alike is chosen for it).
bool Utf8FromCodePage(UINT codePage, const char* text, std::string& utf8);
bool CodePageFromUtf8(UINT codePage, const char* text, std::string& out);
bool Utf8FromCodePage(UINT codePage, const char* text, char* buffer, size_t size);
bool CodePageFromUtf8(UINT codePage, const char* text, char* buffer, size_t size);

// A text of the code page in force (from an A call) read as UTF-8: the text
// itself when that code page is UTF-8, otherwise a converted copy kept here.
// The text must outlive the object.
class AnsiTextAsUtf8 {
  public:
    explicit AnsiTextAsUtf8(const char* text);
    AnsiTextAsUtf8(const AnsiTextAsUtf8&) = delete;
    AnsiTextAsUtf8& operator=(const AnsiTextAsUtf8&) = delete;
    const char* c_str() const { return text_; }

  private:
    std::string converted_;
    const char* text_;
};

// A UTF-8 text made ready for an A call: the text itself when the code page
// in force is UTF-8, otherwise a converted copy kept here. Complete() is false
// when that code page cannot hold one of its characters ('?' stands in).
class Utf8TextAsAnsi {
  public:
    explicit Utf8TextAsAnsi(const char* text);
    Utf8TextAsAnsi(const Utf8TextAsAnsi&) = delete;
    Utf8TextAsAnsi& operator=(const Utf8TextAsAnsi&) = delete;
    const char* c_str() const { return text_; }
    bool Complete() const { return complete_; }

  private:
    std::string converted_;
    const char* text_;
    bool complete_ = true;
};

// The same for secrets, into a caller's buffer (see above). The text and the
// buffer may be the same memory.
bool Utf8FromAnsi(const char* text, char* buffer, size_t size);
bool AnsiFromUtf8(const char* text, char* buffer, size_t size);

// The text in Unicode normalisation form C, so that a text typed composed on
// one keyboard and decomposed on another is the same text. False (and an
// empty result) when the system cannot normalise it.
bool NormalizeUtf8(const char* text, std::string& nfc);
bool NormalizeUtf8(const char* text, char* buffer, size_t size);

// A window's text (a control's, an entry of a list) as UTF-8, through the A
// calls where the code page in force is UTF-8 and through the W calls
// otherwise, so that no character is lost to an older system's code page.
// No copy of the text is left behind. A text that cannot be converted sets
// nothing (SendTextMessageUtf8 then answers CB_ERR).
BOOL SetWindowTextUtf8(HWND window, const char* utf8);
int GetWindowTextUtf8(HWND window, char* buffer, int size);
LRESULT SendTextMessageUtf8(HWND window, UINT message, WPARAM wParam, const char* utf8);
