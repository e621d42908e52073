// The faces a printed text is drawn in. A text whose characters the job's
// font lacks is drawn whole in the first face of a short list that has them
// all (or most), because a printer draws no glyph of a linked face: Wine's
// PostScript driver prints boxes for them.
#pragma once
#include <windows.h>

#include "win/handles.h"

#include <string>
#include <vector>

class PrinterFaces {
  public:
    // `main` stays the caller's; the fallback fonts are made like it, on
    // first need, and deleted with this.
    PrinterFaces(HDC printer, HFONT main, const LOGFONTW& like);
    PrinterFaces(const PrinterFaces&) = delete;
    PrinterFaces& operator=(const PrinterFaces&) = delete;

    // The font to draw `text` in on the printer.
    HFONT FaceFor(const std::wstring& text);

  private:
    size_t MissingGlyphs(HFONT font, const std::wstring& text);

    HDC printer_;
    HFONT main_;
    LOGFONTW like_;
    std::vector<GdiObject<HFONT>> fallbacks_; // one per face of the list, made on first need
    size_t lastUsed_ = 0;
    std::vector<WORD> glyphs_;
};
