"""The program's and its document type's icons for Linux desktops.

The same pictures as icons 1000 (the program) and 1002 (the document), drawn
at the sizes desktops ask for and written as PNG files in the layout of the
hicolor theme, which `make install` copies under share/icons/hicolor.
"""

import os

import icons
import shapes

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# hicolor context -> (icon name, builder(size) -> RGBA)
PICTURES = {
    "apps": ("cofferly", shapes.keys),
    "mimetypes": ("application-x-cofferly", icons.document_with_key),
}


def write(folder):
    """Writes every picture under folder/<size>x<size>/<context>/; returns the count."""
    written = 0
    for size in SIZES:
        for context, (name, builder) in PICTURES.items():
            image = builder(size)
            if image.size != (size, size):
                raise SystemExit(f"{name}: built {image.size}, wanted {size}x{size}")
            target = os.path.join(folder, f"{size}x{size}", context, name + ".png")
            os.makedirs(os.path.dirname(target), exist_ok=True)
            # No time stamp or text chunk: a rerun writes the same bytes.
            image.save(target, optimize=True)
            written += 1
    return written
