"""A contact sheet of the written files, each at its real size and enlarged.

Everything shown is read back from the .ico and .bmp files, so the sheet
also proves that they decode.
"""

import os

from PIL import Image, ImageDraw, IcoImagePlugin

import icons
import winformats
from drawing import font

BACKGROUND = (192, 192, 192)
ICON_ROW = 236
ICON_COLUMN = 780


def _enlarge(image, factor):
    return image.resize((image.width * factor, image.height * factor), Image.Resampling.NEAREST)


def _icon_images(path):
    """{(size, bits): RGBA} for every entry of an icon file."""
    with open(path, "rb") as f:
        ico = IcoImagePlugin.IcoFile(f)
        found = {}
        for i, entry in enumerate(ico.entry):
            found[(entry["width"], entry["bpp"])] = ico.frame(i).convert("RGBA")
    return found


def _on_grey(image):
    base = Image.new("RGBA", image.size, BACKGROUND + (255,))
    return Image.alpha_composite(base, image.convert("RGBA"))


def _icon_cell(sheet, draw, at, number, path, description):
    x, y = at
    label = font("sans-bold", 14)
    small = font("sans", 11)
    draw.text((x, y + 4), f"ICON {number}", fill=(0, 0, 0), font=label)
    draw.text((x, y + 24), description, fill=(40, 40, 40), font=small)
    draw.text((x, y + 40), os.path.basename(path), fill=(90, 90, 90), font=small)
    images = _icon_images(path)
    small_sizes = [size for size in icons.ICON_SIZES if size < winformats.PNG_FROM]
    expected = {(size, bits) for size in small_sizes for bits in (8, 32)}
    expected |= {(size, 32) for size in icons.ICON_SIZES if size >= winformats.PNG_FROM}
    # The directory gives 256 as 0.
    found = {(size or 256, bits) for size, bits in images}
    if found != expected:
        raise SystemExit(f"{path}: entries {sorted(found)}, wanted {sorted(expected)}")
    images = {(size or 256, bits): image for (size, bits), image in images.items()}
    for row, bits in enumerate((32, 8)):
        px, top = x, y + 64 + row * 84
        for size in small_sizes:
            sheet.paste(_on_grey(images[(size, bits)]), (px, top))
            px += size + 6
        draw.text((x, top + 64 + 2), f"{bits}-bit, real size", fill=(90, 90, 90), font=small)
    px = x + 340
    largest = images[(256, 32)]
    sheet.paste(_on_grey(largest.resize((128, 128), Image.Resampling.BOX)), (px, y + 64))
    draw.text((px, y + 196), "256, at half size", fill=(90, 90, 90), font=small)
    px += 148
    for bits in (32, 8):
        sheet.paste(_on_grey(_enlarge(images[(16, bits)], 4)), (px, y + 64))
        sheet.paste(_on_grey(_enlarge(images[(32, bits)], 4)), (px, y + 64 + 72))
        draw.text((px + 66, y + 64), f"{bits}-bit", fill=(90, 90, 90), font=small)
        px += 140


def render(out_path, resources, icon_files, bitmap_files, icon_notes, bitmap_notes):
    bitmaps = {n: Image.open(os.path.join(resources, p)).convert("RGB")
               for n, p in bitmap_files.items()}
    icon_rows = (len(icon_files) + 1) // 2
    bitmap_top = 20 + icon_rows * ICON_ROW + 20
    toolbar, title, side = bitmaps[1002], bitmaps[1000], bitmaps[1999]
    # The pictures drawn again at the larger scales, at their real size.
    scaled = sorted(n for n in bitmaps if n not in (1000, 1002, 1999))
    height = (bitmap_top + 48 + toolbar.height * 4 + 40 + 24 + title.height * 2 + 30 + 24 +
              side.height * 2 + 30 + sum(24 + bitmaps[n].height + 30 for n in scaled))
    width = max([2 * ICON_COLUMN] + [bitmaps[n].width for n in scaled])
    sheet = Image.new("RGB", (width + 20, height + 20), (255, 255, 255))
    draw = ImageDraw.Draw(sheet)
    for i, (number, path) in enumerate(sorted(icon_files.items())):
        at = (20 + (i % 2) * ICON_COLUMN, 20 + (i // 2) * ICON_ROW)
        _icon_cell(sheet, draw, at, number, os.path.join(resources, path), icon_notes[number])
    label = font("sans-bold", 14)
    small = font("sans", 11)
    y = bitmap_top

    def heading(number, extra=""):
        image = bitmaps[number]
        draw.text((20, y), f"BITMAP {number}: {bitmap_notes[number]} "
                           f"({image.width} x {image.height}){extra}",
                  fill=(0, 0, 0), font=label)

    heading(1002, ", real size and x4")
    sheet.paste(toolbar, (20, y + 24))
    sheet.paste(_enlarge(toolbar, 4), (20, y + 48))
    for i in range(toolbar.width // 16):
        draw.text((20 + i * 64 + 26, y + 48 + 66), str(i), fill=(0, 0, 0), font=small)
    y += 24 + 24 + toolbar.height * 4 + 40
    heading(1000, ", real size and x2")
    sheet.paste(title, (20, y + 24))
    sheet.paste(_enlarge(title, 2), (20 + title.width + 20, y + 24))
    y += 24 + title.height * 2 + 30
    heading(1999, ", real size and x2")
    sheet.paste(side, (20, y + 24))
    sheet.paste(_enlarge(side, 2), (20 + side.width + 20, y + 24))
    y += 24 + side.height * 2 + 30
    for number in scaled:
        heading(number, ", real size")
        sheet.paste(bitmaps[number], (20, y + 24))
        y += 24 + bitmaps[number].height + 30
    sheet.save(out_path)
