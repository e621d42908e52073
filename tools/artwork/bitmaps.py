"""The program's bitmaps: the title picture, the toolbar strip, the side picture."""

from PIL import Image, ImageDraw

import shapes
from drawing import font, tango

# The 16 colours of the standard VGA palette, in the usual Windows order.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
       (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BUTTON_FACE = (192, 192, 192)

TITLE_SIZE = (449, 180)
SIDE_SIZE = (154, 256)
TOOLBAR_IMAGES = 13


def to_fixed_palette(image, palette):
    """Nearest-colour indices of an RGB picture in a fixed palette, no dithering."""
    flat = [v for colour in palette for v in colour]
    holder = Image.new("P", (1, 1))
    holder.putpalette(flat + flat[:3] * (256 - len(palette)))
    mapped = image.convert("RGB").quantize(palette=holder, dither=Image.Dither.NONE)
    return list(mapped.getdata())


def to_own_palette(image, colours=256, reserved=()):
    """A median-cut palette of at most `colours` entries, `reserved` ones first."""
    free = colours - len(reserved)
    quantized = image.convert("RGB").quantize(colors=free, method=Image.Quantize.MEDIANCUT,
                                              dither=Image.Dither.NONE)
    flat = quantized.getpalette()[: 3 * free]
    palette = list(reserved) + [tuple(flat[i:i + 3]) for i in range(0, len(flat), 3)]
    return palette, [i + len(reserved) for i in quantized.getdata()]


# -- Toolbar -------------------------------------------------------------------------------

def document_with_tag():
    image = tango("mimetypes/text-x-generic", 16)
    shapes.tag_overlay(image)
    return image


TOOLBAR = [
    ("new page with a sparkle", lambda: tango("actions/document-new", 16)),
    ("open folder", lambda: tango("actions/document-open", 16)),
    ("diskette", lambda: tango("devices/media-floppy", 16)),
    ("printer", lambda: tango("actions/document-print", 16)),
    ("document with a tag", document_with_tag),
    ("two pages", lambda: tango("actions/edit-copy", 16)),
    ("globe", lambda: tango("apps/internet-web-browser", 16)),
    ("magic wand", shapes.magic_wand),
    ("page with a pencil", lambda: tango("apps/accessories-text-editor", 16)),
    ("cross", lambda: shapes.red_cross(16)),
    ("hand pressing a button", shapes.hand_pressing_button),
    ("book with a question mark", shapes.help_book),
    ("question mark", lambda: tango("apps/help-browser", 16)),
]


def toolbar_strip():
    """The 13 toolbar pictures side by side on button-face grey.

    The toolbar maps the palette entry of exact light grey to the system's
    button face and makes it transparent, so that grey is kept for the
    background alone: picture pixels of that very colour are nudged off it.
    """
    assert len(TOOLBAR) == TOOLBAR_IMAGES
    strip = Image.new("RGBA", (16 * TOOLBAR_IMAGES, 16), (0, 0, 0, 0))
    for i, (_, build) in enumerate(TOOLBAR):
        picture = build()
        if picture.size != (16, 16):
            raise SystemExit(f"toolbar picture {i}: {picture.size}")
        strip.paste(picture, (16 * i, 0))
    background = Image.new("RGBA", strip.size, BUTTON_FACE + (255,))
    flat = Image.alpha_composite(background, strip).convert("RGB")
    alpha = list(strip.getchannel("A").getdata())
    pixels = list(flat.getdata())
    fore = [(193, 193, 193) if p == BUTTON_FACE else p for p in pixels]
    fore_image = Image.new("RGB", strip.size)
    fore_image.putdata(fore)
    palette, indices = to_own_palette(fore_image, 256, reserved=[BUTTON_FACE])
    # Averaged entries may land on the grey as well; keep them off it.
    palette = palette[:1] + [(193, 193, 193) if p == BUTTON_FACE else p for p in palette[1:]]
    indices = [0 if a < 48 else i for a, i in zip(alpha, indices)]
    return strip.size, palette, indices


# -- Title picture ----------------------------------------------------------------------------

def title_picture():
    """The splash box picture in the 16 VGA colours, text drawn without smoothing."""
    width, height = TITLE_SIZE
    panel = 150
    image = Image.new("RGB", TITLE_SIZE, BUTTON_FACE)
    draw = ImageDraw.Draw(image)
    draw.fontmode = "1"
    navy, white, silver, grey, red, black = VGA[4], VGA[15], VGA[7], VGA[8], VGA[9], VGA[0]
    draw.rectangle((0, 0, panel - 1, height - 1), fill=navy)
    draw.line((panel, 0, panel, height - 1), fill=black)
    # Product name on two lines, then the version and the platform.
    draw.text((panel // 2, 40), "Cofferly", fill=white, font=font("sans-bold", 28), anchor="ms")
    draw.text((panel // 2, 66), "for Windows", fill=white, font=font("sans-bold", 17),
              anchor="ms")
    draw.text((panel // 2, 92), "Version 3.5", fill=silver, font=font("sans", 11), anchor="ms")
    draw.text((panel // 2, 150), "95/NT", fill=white, font=font("serif-bold-italic", 40),
              anchor="ms")
    # Title, its red rule and the rights notice on the grey side.
    left, right = panel + 20, width - 18
    title = "Cofferly for Windows 95/NT"
    size = 24
    while draw.textlength(title, font=font("serif-bold", size)) > right - left:
        size -= 1
    draw.text((left, 46), title, fill=black, font=font("serif-bold", size), anchor="ls")
    draw.rectangle((left, 56, right, 57), fill=red)
    small = font("arial", 11)
    draw.text((left, 76), "Copyright (C) The Cofferly developers.", fill=black, font=small,
              anchor="ls")
    draw.text((left, 91), "Icons from the Tango Desktop Project (public domain).", fill=grey,
              font=small, anchor="ls")
    # The program's keys, in the corner.
    art = shapes.keys(72)
    backdrop = Image.new("RGBA", art.size, BUTTON_FACE + (255,))
    image.paste(Image.alpha_composite(backdrop, art).convert("RGB"), (right - 72, 98))
    return TITLE_SIZE, VGA, to_fixed_palette(image, VGA)


# -- Side picture -----------------------------------------------------------------------------

def side_picture():
    """The tall picture at the left of the editor and the Options pages."""
    width, height = SIDE_SIZE
    image = Image.new("RGB", SIDE_SIZE)
    top, bottom = (12, 28, 88), (52, 101, 164)
    draw = ImageDraw.Draw(image)
    for y in range(height):
        t = y / (height - 1)
        draw.line((0, y, width - 1, y), fill=tuple(round(a + (b - a) * t)
                                                   for a, b in zip(top, bottom)))
    art = shapes.keys(120)
    canvas = image.convert("RGBA")
    layer = Image.new("RGBA", image.size, (0, 0, 0, 0))
    layer.paste(art, ((width - 120) // 2, 104))
    canvas = Image.alpha_composite(canvas, layer)
    draw = ImageDraw.Draw(canvas)
    draw.text((width // 2, 44), "Cofferly", fill=(255, 255, 255), font=font("sans-bold", 26),
              anchor="ms")
    draw.text((width // 2, 64), "Version 3.5", fill=(211, 215, 207), font=font("sans", 12),
              anchor="ms")
    draw.line((24, 76, width - 25, 76), fill=(239, 41, 41), width=2)
    palette, indices = to_own_palette(canvas, 256)
    return SIDE_SIZE, palette, indices
