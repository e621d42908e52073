#include "print/printer_faces.h"

#include <cwchar>

namespace {

// Wide Latin, Greek, Cyrillic and Hebrew first, then the CJK faces of
// Windows and of Linux, then symbols. A face the system lacks maps to some
// other face, which is only checked once more.
const wchar_t* const kFallbackFaces[] = {
    L"Segoe UI",         L"Arial",
    L"DejaVu Sans",      L"Microsoft YaHei",
    L"SimSun",           L"Meiryo",
    L"MS Gothic",        L"Malgun Gothic",
    L"Nirmala UI",       L"WenQuanYi Micro Hei",
    L"Noto Sans CJK SC", L"Segoe UI Symbol",
    L"Arial Unicode MS",
};
const size_t kFallbackCount = sizeof kFallbackFaces / sizeof kFallbackFaces[0];
const WORD kNoGlyph = 0xFFFF;

} // namespace

PrinterFaces::PrinterFaces(HDC printer, HFONT main, const LOGFONTW& like)
    : printer_(printer), main_(main), like_(like), fallbacks_(kFallbackCount) {}

size_t PrinterFaces::MissingGlyphs(HFONT font, const std::wstring& text) {
    glyphs_.resize(text.size());
    Selection selected(printer_, font);
    if (GetGlyphIndicesW(printer_, text.c_str(), static_cast<int>(text.size()), glyphs_.data(),
                         GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return 0; // nothing better can be known: keep the job's font
    size_t missing = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (glyphs_[i] == kNoGlyph && text[i] >= L' ')
            ++missing;
    return missing;
}

HFONT PrinterFaces::FaceFor(const std::wstring& text) {
    size_t fewest = MissingGlyphs(main_, text);
    if (fewest == 0)
        return main_;
    HFONT best = main_;
    // The face that served the last such text is asked first: a document
    // mostly keeps to one script.
    for (size_t step = 0; step < kFallbackCount && fewest > 0; ++step) {
        size_t index = (lastUsed_ + step) % kFallbackCount;
        GdiObject<HFONT>& font = fallbacks_[index];
        if (!font) {
            LOGFONTW face = like_;
            wcsncpy(face.lfFaceName, kFallbackFaces[index], LF_FACESIZE - 1);
            face.lfFaceName[LF_FACESIZE - 1] = L'\0';
            face.lfCharSet = DEFAULT_CHARSET;
            font.reset(CreateFontIndirectW(&face));
            if (!font)
                continue;
        }
        size_t missing = MissingGlyphs(font.get(), text);
        if (missing < fewest) {
            fewest = missing;
            best = font.get();
            lastUsed_ = index;
        }
    }
    return best;
}
