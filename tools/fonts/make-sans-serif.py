#!/usr/bin/python3
"""Makes "Cofferly Sans Serif": a scalable face of the widths of Wine's bitmap
"MS Sans Serif" at 8 points, drawn from Liberation Sans.

    make-sans-serif.py SOURCE.ttf OUT.ttf

The dialogs are laid out for the bitmap face's widths, and their labels are
as wide as those texts need. A bitmap face is never linked to another, so it
shows Cyrillic, Greek and CJK as boxes; a scalable face of other widths
loses the last word of many labels. This one is scalable, so Wine links it to
the CJK face, and at 8 points every character of code page 1252 is as wide
as the bitmap's: each glyph is scaled across to that width, and the line is
as high (11 pixels above the baseline, 2 below). Characters outside code page
1252 are scaled across by the median of those factors. The hints no longer
fit the outlines and are dropped, but for dropout control. Runs under Debian's python3 (fontTools).
"""
import statistics
import sys

from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables import ttProgram

FAMILY = "Cofferly Sans Serif"
# The em at 8 points and 96 DPI, and the line the bitmap face gives it.
EM_PIXELS = 11
ASCENT_PIXELS = 11
DESCENT_PIXELS = 2
AVERAGE_PIXELS = 5
# Advance widths in pixels of Wine's sserife.fon at 8 points (96 DPI), for
# the bytes 0x20 to 0xFF of code page 1252, as GetCharWidth32 gives them.
BITMAP_WIDTHS = [int(w) for w in """
3 3 5 7 6 8 6 2 3 3 4 6 3 3 3 5 6 6 6 6 6 6 6 6 6 6 3 3 6 6 6 6 11 7 7 7 8 7 6 8
8 3 5 7 6 9 8 8 7 8 8 7 7 8 7 11 7 7 7 3 5 3 6 6 3 6 6 6 6 6 3 6 6 2 2 6 2 8 6 6
6 6 3 5 3 6 6 8 5 5 5 4 2 4 7 3 6 3 3 3 5 6 5 5 3 11 7 6 10 3 7 3 3 3 3 4 4 6 5 6
3 9 5 6 10 3 5 7 3 3 6 6 6 6 2 6 3 9 4 6 6 3 8 6 4 6 3 3 3 6 6 3 3 3 4 6 8 8 8 6
7 7 7 7 7 7 10 7 7 7 7 7 3 3 3 3 8 8 8 8 8 8 8 6 8 8 8 8 8 7 7 6 6 6 6 6 6 6 10 6
6 6 6 6 2 4 4 4 6 6 6 6 6 6 6 6 6 6 6 6 6 5 6 5
""".split()]
HINTING_TABLES = ("fpgm", "prep", "cvt ", "hdmx", "LTSH", "VDMX")


def target_advances(font):
    """glyph name -> advance in font units, for the glyphs of code page 1252."""
    units = font["head"].unitsPerEm
    cmap = font.getBestCmap()
    wanted = {}
    for offset, pixels in enumerate(BITMAP_WIDTHS):
        try:
            char = bytes([0x20 + offset]).decode("cp1252")
        except UnicodeDecodeError:
            continue  # a byte the code page leaves undefined
        name = cmap.get(ord(char))
        if name and name not in wanted:
            wanted[name] = round(pixels * units / EM_PIXELS)
    return wanted


def main(source, out):
    font = TTFont(source)
    units = font["head"].unitsPerEm
    glyphs = font.getGlyphSet()
    metrics = font["hmtx"].metrics
    wanted = target_advances(font)
    factors = [wanted[n] / metrics[n][0] for n in wanted if metrics[n][0]]
    usual = statistics.median(factors)
    glyf = font["glyf"]
    for name in font.getGlyphOrder():
        advance, _ = metrics[name]
        factor = wanted[name] / advance if name in wanted and advance else usual
        recording = DecomposingRecordingPen(glyphs)
        glyphs[name].draw(recording)
        pen = TTGlyphPen(None)
        recording.replay(TransformPen(pen, (factor, 0, 0, 1, 0, 0)))
        glyph = pen.glyph()
        glyph.recalcBounds(glyf)
        glyf[name] = glyph
        new_advance = wanted.get(name, round(advance * factor))
        metrics[name] = (new_advance, getattr(glyph, "xMin", 0))
    for table in HINTING_TABLES:
        if table in font:
            del font[table]
    # Without hints a stem under a pixel wide would vanish at 8 points:
    # dropout control keeps it.
    prep = newTable("prep")
    prep.program = ttProgram.Program()
    prep.program.fromAssembly(["PUSHW[ ]", "511", "SCANCTRL[ ]", "PUSHB[ ]", "4", "SCANTYPE[ ]"])
    font["prep"] = prep
    ascent = round(ASCENT_PIXELS * units / EM_PIXELS)
    descent = round(DESCENT_PIXELS * units / EM_PIXELS) + 1  # never short of 2 pixels
    os2, hhea = font["OS/2"], font["hhea"]
    os2.usWinAscent, os2.usWinDescent = ascent, descent
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ascent, -descent, 0
    hhea.ascent, hhea.descent, hhea.lineGap = ascent, -descent, 0
    os2.xAvgCharWidth = round(AVERAGE_PIXELS * units / EM_PIXELS)
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 3, 4, 6, 16, 17, 21, 22):
            names.removeNames(nameID=record.nameID)
    names.setName(FAMILY, 1, 3, 1, 0x409)
    names.setName("Regular", 2, 3, 1, 0x409)
    names.setName(FAMILY + " Regular", 3, 3, 1, 0x409)
    names.setName(FAMILY, 4, 3, 1, 0x409)
    names.setName(FAMILY.replace(" ", ""), 6, 3, 1, 0x409)
    font.save(out)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    main(sys.argv[1], sys.argv[2])
