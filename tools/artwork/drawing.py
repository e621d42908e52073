"""Small drawing kit: Tango pictures, fonts and a supersampled canvas.

Pictures drawn here are drawn at several times their size and reduced with
a box filter, which gives clean anti-aliased edges at 16 and 32 pixels.
Coordinates are always given in pixels of the final picture.
"""

import io
import math
import os
import subprocess

from PIL import Image, ImageDraw, ImageFont

TANGO = "/usr/share/icons/Tango"
FONTS = {
    "sans": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "sans-bold": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "serif-bold": "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf",
    "serif-bold-italic": "/usr/share/fonts/truetype/liberation/LiberationSerif-BoldItalic.ttf",
    "arial": "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "arial-bold": "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
}
SUPERSAMPLE = 8


def tango(name, size):
    """One Tango picture, e.g. tango("devices/printer", 16), as RGBA.

    Sizes the theme has no picture for (the desktop's 48 to 256) are rendered
    from its scalable form.
    """
    path = os.path.join(TANGO, f"{size}x{size}", name + ".png")
    if os.path.exists(path):
        return Image.open(path).convert("RGBA")
    scalable = os.path.join(TANGO, "scalable", name + ".svg")
    if not os.path.exists(scalable):
        raise SystemExit(f"missing Tango picture {path} (install tango-icon-theme)")
    try:
        png = subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), scalable],
                             check=True, capture_output=True).stdout
    except FileNotFoundError:
        raise SystemExit("rendering the scalable Tango pictures needs rsvg-convert "
                         "(apt-get install librsvg2-bin)")
    return Image.open(io.BytesIO(png)).convert("RGBA")


def font(name, pixels):
    path = FONTS[name]
    if not os.path.exists(path):
        raise SystemExit(f"missing font {path} (install fonts-dejavu-core, fonts-liberation)")
    return ImageFont.truetype(path, pixels)


def reduce(image, size):
    """Box-filters a supersampled RGBA picture down with premultiplied alpha."""
    return image.convert("RGBa").resize(size, Image.Resampling.BOX).convert("RGBA")


def shade(colour, factor):
    """A darker (factor < 1) or lighter (factor > 1) form of an RGB colour."""
    if factor <= 1:
        return tuple(int(c * factor) for c in colour[:3])
    return tuple(int(c + (255 - c) * (factor - 1)) for c in colour[:3])


class Canvas:
    """A supersampled RGBA layer addressed in final-picture pixels.

    With `design`, coordinates and line widths are given for a picture
    `design` pixels wide instead, and drawn to the canvas's own width: one
    drawing then serves every size above the one it was laid out for.
    """

    def __init__(self, width, height=None, scale=SUPERSAMPLE, design=None):
        self.width = width
        self.height = width if height is None else height
        self.scale = scale
        self.k = scale * width / design if design else scale
        self.image = Image.new("RGBA", (self.width * scale, self.height * scale), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)

    def _p(self, points):
        return [(x * self.k, y * self.k) for x, y in points]

    def _box(self, box):
        x0, y0, x1, y1 = box
        return [x0 * self.k, y0 * self.k, x1 * self.k - 1, y1 * self.k - 1]

    def polygon(self, points, fill, outline=None, width=1.0):
        self.draw.polygon(self._p(points), fill=fill)
        if outline is not None:
            pts = self._p(points)
            self.draw.line(pts + [pts[0]], fill=outline, width=max(1, round(width * self.k)),
                           joint="curve")

    def rect(self, box, fill, outline=None, width=1.0, radius=0.0):
        w = round(width * self.k) if outline is not None else 0
        self.draw.rounded_rectangle(self._box(box), radius=radius * self.k, fill=fill,
                                    outline=outline, width=w)

    def ellipse(self, box, fill, outline=None, width=1.0):
        w = round(width * self.k) if outline is not None else 0
        self.draw.ellipse(self._box(box), fill=fill, outline=outline, width=w)

    def line(self, points, fill, width=1.0):
        self.draw.line(self._p(points), fill=fill, width=max(1, round(width * self.k)),
                       joint="curve")

    def arc(self, box, start, end, fill, width=1.0):
        self.draw.arc(self._box(box), start, end, fill=fill, width=max(1, round(width * self.k)))

    def text(self, at, text, fill, face, pixels, anchor="mm", stroke=0.0, stroke_fill=None):
        f = font(face, round(pixels * self.k))
        self.draw.text((at[0] * self.k, at[1] * self.k), text, fill=fill, font=f,
                       anchor=anchor, stroke_width=round(stroke * self.k),
                       stroke_fill=stroke_fill)

    def paste(self, other, at=(0, 0), angle=0.0):
        """Composites another canvas (same scale) rotated about its centre."""
        layer = other.image
        if angle:
            layer = layer.convert("RGBa").rotate(angle, resample=Image.Resampling.BICUBIC,
                                                 expand=True).convert("RGBA")
        cx = at[0] * self.k + other.image.width / 2 - layer.width / 2
        cy = at[1] * self.k + other.image.height / 2 - layer.height / 2
        full = Image.new("RGBA", self.image.size, (0, 0, 0, 0))
        full.paste(layer, (round(cx), round(cy)))
        self.image = Image.alpha_composite(self.image, full)
        self.draw = ImageDraw.Draw(self.image)

    def paste_image(self, image, at=(0, 0)):
        """Composites a finished picture, enlarged pixel for pixel."""
        big = image.resize((image.width * self.scale, image.height * self.scale),
                           Image.Resampling.NEAREST)
        full = Image.new("RGBA", self.image.size, (0, 0, 0, 0))
        full.paste(big, (at[0] * self.scale, at[1] * self.scale))
        self.image = Image.alpha_composite(self.image, full)
        self.draw = ImageDraw.Draw(self.image)

    def result(self):
        return reduce(self.image, (self.width, self.height))


def rotate_points(points, angle, centre):
    """Rotates points by `angle` degrees (counter-clockwise on screen)."""
    a = math.radians(-angle)
    cx, cy = centre
    return [(cx + (x - cx) * math.cos(a) - (y - cy) * math.sin(a),
             cy + (x - cx) * math.sin(a) + (y - cy) * math.cos(a)) for x, y in points]
