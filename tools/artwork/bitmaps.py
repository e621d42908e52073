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
# The scales the toolbar and the title picture are drawn at, as dots an inch.
DPIS = (96, 120, 144, 192)


def scaled(value, dpi):
    """A 96-DPI figure at dpi, rounded as the program's MulDiv rounds it."""
    return (value * dpi + 48) // 96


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

def document_with_tag(size):
    image = tango("mimetypes/text-x-generic", size)
    shapes.tag_overlay(image)
    return image


def _tango(name):
    return lambda size: tango(name, size)


# Each builder draws its picture at the side asked for.
TOOLBAR = [
    ("new page with a sparkle", _tango("actions/document-new")),
    ("open folder", _tango("actions/document-open")),
    ("diskette", _tango("devices/media-floppy")),
    ("printer", _tango("actions/document-print")),
    ("document with a tag", document_with_tag),
    ("two pages", _tango("actions/edit-copy")),
    ("globe", _tango("apps/internet-web-browser")),
    ("magic wand", shapes.magic_wand),
    ("page with a pencil", _tango("apps/accessories-text-editor")),
    ("cross", shapes.red_cross),
    ("hand pressing a button", shapes.hand_pressing_button),
    ("book with a question mark", shapes.help_book),
    ("question mark", _tango("apps/help-browser")),
]


def toolbar_strip(dpi=96):
    """The 13 toolbar pictures side by side on button-face grey, at dpi.

    The toolbar maps the palette entry of exact light grey to the system's
    button face and makes it transparent, so that grey is kept for the
    background alone: picture pixels of that very colour are nudged off it.
    """
    assert len(TOOLBAR) == TOOLBAR_IMAGES
    side = scaled(16, dpi)
    strip = Image.new("RGBA", (side * TOOLBAR_IMAGES, side), (0, 0, 0, 0))
    for i, (_, build) in enumerate(TOOLBAR):
        picture = build(side)
        if picture.size != (side, side):
            raise SystemExit(f"toolbar picture {i}: {picture.size}")
        strip.paste(picture, (side * i, 0))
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

def title_picture(dpi=96):
    """The splash box picture in the 16 VGA colours, text drawn without smoothing.

    Laid out in 96-DPI figures and drawn at dpi.
    """
    size = (scaled(TITLE_SIZE[0], dpi), scaled(TITLE_SIZE[1], dpi))
    width, height = size

    def at(value):
        return scaled(value, dpi)

    def face(name, pixels):
        return font(name, at(pixels))

    panel = at(150)
    image = Image.new("RGB", size, BUTTON_FACE)
    draw = ImageDraw.Draw(image)
    draw.fontmode = "1"
    navy, white, silver, grey, red, black = VGA[4], VGA[15], VGA[7], VGA[8], VGA[9], VGA[0]
    draw.rectangle((0, 0, panel - 1, height - 1), fill=navy)
    draw.rectangle((panel, 0, panel + at(1) - 1, height - 1), fill=black)
    # Product name on two lines, then the version and the platform.
    middle = at(150 // 2)
    draw.text((middle, at(40)), "Cofferly", fill=white, font=face("sans-bold", 28), anchor="ms")
    draw.text((middle, at(66)), "for Windows", fill=white, font=face("sans-bold", 17),
              anchor="ms")
    draw.text((middle, at(92)), "Version 3.5", fill=silver, font=face("sans", 11), anchor="ms")
    draw.text((middle, at(150)), "95/NT", fill=white, font=face("serif-bold-italic", 40),
              anchor="ms")
    # Title, its red rule and the rights notice on the grey side.
    left, right = at(150 + 20), width - at(18)
    title = "Cofferly for Windows 95/NT"
    pixels = at(24)
    while draw.textlength(title, font=font("serif-bold", pixels)) > right - left:
        pixels -= 1
    draw.text((left, at(46)), title, fill=black, font=font("serif-bold", pixels), anchor="ls")
    draw.rectangle((left, at(56), right, at(58) - 1), fill=red)
    small = face("arial", 11)
    draw.text((left, at(76)), "Copyright (C) The Cofferly developers.", fill=black, font=small,
              anchor="ls")
    draw.text((left, at(91)), "Icons from the Tango Desktop Project (public domain).", fill=grey,
              font=small, anchor="ls")
    # The program's keys, in the corner.
    art = shapes.keys(at(72))
    backdrop = Image.new("RGBA", art.size, BUTTON_FACE + (255,))
    image.paste(Image.alpha_composite(backdrop, art).convert("RGB"), (right - at(72), at(98)))
    return size, VGA, to_fixed_palette(image, VGA)


# -- Side picture -----------------------------------------------------------------------------

def side_picture(dpi=96):
    """The tall picture at the left of the editor and the Options pages.

    Laid out in 96-DPI figures and drawn at dpi.
    """
    def at(value):
        return scaled(value, dpi)

    size = (at(SIDE_SIZE[0]), at(SIDE_SIZE[1]))
    width, height = size
    image = Image.new("RGB", size)
    top, bottom = (12, 28, 88), (52, 101, 164)
    draw = ImageDraw.Draw(image)
    for y in range(height):
        t = y / (height - 1)
        draw.line((0, y, width - 1, y), fill=tuple(round(a + (b - a) * t)
                                                   for a, b in zip(top, bottom)))
    keys = at(120)
    art = shapes.keys(keys)
    canvas = image.convert("RGBA")
    layer = Image.new("RGBA", image.size, (0, 0, 0, 0))
    layer.paste(art, ((width - keys) // 2, at(104)))
    canvas = Image.alpha_composite(canvas, layer)
    draw = ImageDraw.Draw(canvas)
    draw.text((width // 2, at(44)), "Cofferly", fill=(255, 255, 255),
              font=font("sans-bold", at(26)), anchor="ms")
    draw.text((width // 2, at(64)), "Version 3.5", fill=(211, 215, 207),
              font=font("sans", at(12)), anchor="ms")
    draw.line((at(24), at(76), width - at(25), at(76)), fill=(239, 41, 41), width=at(2))
    palette, indices = to_own_palette(canvas, 256)
    return size, palette, indices
