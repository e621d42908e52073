"""Writers for the two Windows picture formats the resources need.

Icons are written as classic DIB entries (never PNG-compressed), so that
LoadIconA, LoadImageA and ExtractIconA read them on every Windows and on
Wine. Bitmaps are uncompressed palette DIBs with a file header, the form
windres embeds as a BITMAP resource.
"""

import io
import struct

from PIL import Image

# Below this alpha a pixel counts as background in the 1-bit AND mask.
MASK_ALPHA = 128


def _row_bytes(width, bits):
    return ((width * bits + 31) // 32) * 4


def _pack_indices(indices, width, bits):
    """Packs palette indices of one row, most significant bits first."""
    out = bytearray(_row_bytes(width, bits))
    per_byte = 8 // bits
    for x, index in enumerate(indices):
        shift = 8 - bits * (x % per_byte + 1)
        out[x // per_byte] |= (index & ((1 << bits) - 1)) << shift
    return bytes(out)


def _palette_bytes(palette, entries):
    """RGBQUAD table (blue, green, red, 0) padded to `entries` colours."""
    colours = list(palette) + [(0, 0, 0)] * (entries - len(palette))
    return b"".join(struct.pack("<4B", b, g, r, 0) for r, g, b in colours[:entries])


def _info_header(width, height, bits, image_size, colours_used=0):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size, 0, 0,
                       colours_used, 0)


def _and_mask(alpha, width, height):
    rows = []
    for y in range(height - 1, -1, -1):
        bits = [1 if alpha[y * width + x] < MASK_ALPHA else 0 for x in range(width)]
        rows.append(_pack_indices(bits, width, 1))
    return b"".join(rows)


def _icon_entry_32(image):
    width, height = image.size
    pixels = list(image.getdata())
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b, a = pixels[y * width + x]
            if a == 0:
                r = g = b = 0
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    xor = b"".join(rows)
    mask = _and_mask([p[3] for p in pixels], width, height)
    header = _info_header(width, height * 2, 32, len(xor) + len(mask))
    return header + xor + mask


def quantize_icon(image, colours=255):
    """Palette form of an RGBA icon: index 0 is the black of masked pixels."""
    width, height = image.size
    pixels = list(image.getdata())
    opaque = [p for p in pixels if p[3] >= MASK_ALPHA]
    filler = opaque[0][:3] if opaque else (0, 0, 0)
    rgb = Image.new("RGB", image.size)
    rgb.putdata([p[:3] if p[3] >= MASK_ALPHA else filler for p in pixels])
    quantized = rgb.quantize(colors=colours, method=Image.Quantize.MEDIANCUT,
                             dither=Image.Dither.NONE)
    flat = quantized.getpalette()[: 3 * colours]
    palette = [(0, 0, 0)] + [tuple(flat[i:i + 3]) for i in range(0, len(flat), 3)]
    indices = [0 if p[3] < MASK_ALPHA else q + 1
               for p, q in zip(pixels, quantized.getdata())]
    return palette, indices


def _icon_entry_8(image):
    width, height = image.size
    palette, indices = quantize_icon(image)
    rows = [_pack_indices(indices[y * width:(y + 1) * width], width, 8)
            for y in range(height - 1, -1, -1)]
    xor = b"".join(rows)
    mask = _and_mask([p[3] for p in image.getdata()], width, height)
    header = _info_header(width, height * 2, 8, len(xor) + len(mask))
    return header + _palette_bytes(palette, 256) + xor + mask


# Images this wide and wider are kept as PNG, as Windows keeps its own large
# icons: as a DIB the 256-pixel image alone would take a quarter megabyte.
PNG_FROM = 256


def _icon_entry_png(image):
    out = io.BytesIO()
    image.save(out, format="PNG", optimize=True)
    return out.getvalue()


def write_ico(path, images):
    """Writes an icon file with an 8-bit and a 32-bit entry for each image.

    The 8-bit entries come first: a display of few colours then finds its
    match at once, and a true-colour display still picks the 32-bit ones.
    The largest images have a 32-bit entry alone, in PNG.
    """
    entries = []
    for bits, encode in ((8, _icon_entry_8), (32, _icon_entry_32)):
        for image in sorted(images, key=lambda i: i.size[0]):
            if image.size[0] >= PNG_FROM:
                if bits == 32:
                    entries.append((image.size, bits, _icon_entry_png(image.convert("RGBA"))))
                continue
            entries.append((image.size, bits, encode(image.convert("RGBA"))))
    offset = 6 + 16 * len(entries)
    directory = struct.pack("<HHH", 0, 1, len(entries))
    blobs = b""
    for (width, height), bits, data in entries:
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, bits,
                                 len(data), offset + len(blobs))
        blobs += data
    with open(path, "wb") as out:
        out.write(directory + blobs)


def write_bmp(path, palette, indices, width, height, bits):
    """Writes a palette DIB file; `indices` run top-down, row by row."""
    entries = 1 << bits
    if len(palette) > entries:
        raise ValueError(f"{path}: {len(palette)} colours do not fit {bits} bits")
    rows = [_pack_indices(indices[y * width:(y + 1) * width], width, bits)
            for y in range(height - 1, -1, -1)]
    pixels = b"".join(rows)
    table = _palette_bytes(palette, entries)
    header = _info_header(width, height, bits, len(pixels), entries)
    offset = 14 + len(header) + len(table)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    with open(path, "wb") as out:
        out.write(file_header + header + table + pixels)
