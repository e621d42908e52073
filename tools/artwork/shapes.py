"""Pictures drawn from scratch where the Tango set has none that fits.

Each function draws one picture at a given size (the icons' 16 to 256
pixels square, the toolbar's pictures at 16 to 32) and returns it as RGBA.
Geometry is written for 32 pixels (the toolbar's for 16) and drawn at the
size asked for, never enlarged from a smaller picture, with a few
adjustments that keep the 16-pixel forms legible.
"""

import math

from PIL import Image

from drawing import Canvas, rotate_points, shade

# Tango palette
BUTTER = ((252, 233, 79), (237, 212, 0), (196, 160, 0))
ORANGE = ((252, 175, 62), (245, 121, 0), (206, 92, 0))
CHOCOLATE = ((233, 185, 110), (193, 125, 17), (143, 89, 2))
SKY = ((114, 159, 207), (52, 101, 164), (32, 74, 135))
RED = ((239, 41, 41), (204, 0, 0), (164, 0, 0))
GREEN = ((138, 226, 52), (115, 210, 22), (78, 154, 6))
ALUMINIUM = ((238, 238, 236), (211, 215, 207), (186, 189, 182), (136, 138, 133),
             (85, 87, 83), (46, 52, 54))
GOLD = ((252, 233, 79), (233, 185, 30), (143, 89, 2))
SILVER = ((238, 238, 236), (186, 189, 182), (85, 87, 83))
CLEAR = (0, 0, 0, 0)


def _parts_outline_then_fill(c, parts, fill, outline, width):
    """Draws shapes as one outlined union: all outlines first, then all fills."""
    for kind, geometry in parts:
        if kind == "poly":
            c.polygon(geometry, fill=outline, outline=outline, width=2 * width)
        else:
            x, y, r = geometry
            c.ellipse((x - r - width, y - r - width, x + r + width, y + r + width), fill=outline)
    for kind, geometry in parts:
        if kind == "poly":
            c.polygon(geometry, fill=fill)
        else:
            x, y, r = geometry
            c.ellipse((x - r, y - r, x + r, y + r), fill=fill)


def key(size, start, end, colours, bow=0.3, shaft=0.11, width=None, teeth_side=1):
    """A key from its bow centre `start` to its tip `end`, on its own canvas.

    `bow` and `shaft` are the bow radius and half the shaft thickness as parts
    of the key's length.
    """
    light, mid, dark = colours
    c = Canvas(size)
    (x0, y0), (x1, y1) = start, end
    length = math.hypot(x1 - x0, y1 - y0)
    angle = -math.degrees(math.atan2(y1 - y0, x1 - x0))
    r = bow * length / 2
    t = max(shaft * length / 2, 0.9)
    w = width if width is not None else max(0.75, size / 32)

    def along(points):
        # Points given in the key's own frame: x along the key from the bow centre.
        return rotate_points([(x0 + px, y0 + teeth_side * py) for px, py in points], angle,
                             (x0, y0))

    tip = length
    shaft_pts = along([(r * 0.6, -t), (tip, -t), (tip, t), (r * 0.6, t)])
    tooth_depth = 2.2 * t
    teeth = [along([(tip - 2.6 * t, t), (tip, t), (tip, t + tooth_depth),
                    (tip - 2.6 * t, t + tooth_depth)]),
             along([(tip - 5.8 * t, t), (tip - 3.8 * t, t), (tip - 3.8 * t, t + tooth_depth * 0.7),
                    (tip - 5.8 * t, t + tooth_depth * 0.7)])]
    parts = [("circle", (x0, y0, r)), ("poly", shaft_pts)] + [("poly", p) for p in teeth]
    _parts_outline_then_fill(c, parts, mid, dark, w)
    # Light edge along the shaft and the bow, the side the light comes from.
    c.line(along([(r * 0.9, -t * 0.35), (tip - w, -t * 0.35)]), fill=light, width=t * 0.7)
    c.arc((x0 - r * 0.62, y0 - r * 0.62, x0 + r * 0.62, y0 + r * 0.62), 180, 300, fill=light,
          width=max(0.6, r * 0.25))
    hole = max(r * 0.36, 1.0)
    c.ellipse((x0 - hole - w, y0 - hole - w, x0 + hole + w, y0 + hole + w), fill=dark)
    c.ellipse((x0 - hole, y0 - hole, x0 + hole, y0 + hole), fill=CLEAR)
    return c


def pixel_key(colours, mirror=False, size=16):
    """A key of `size` pixels laid out pixel by pixel, bow top left, tip bottom right.

    Reduced drawings blur at 16 pixels; this one keeps a crisp outline, a
    visible hole and teeth. `mirror` puts the bow at the top right.
    """
    light, mid, dark = colours
    tip = 2 * size - 3  # the last diagonal, along = x + y, inside the square
    teeth = ((tip - 8, tip - 6), (tip - 3, tip - 1))
    kinds = {}
    for y in range(size):
        for x in range(size):
            across, along = x - y, x + y  # across and along the diagonal shaft
            if along >= 9 and abs(across) <= 2:
                kinds[x, y] = "O" if abs(across) == 2 or along >= tip else (
                    "L" if across == 1 else "Y")
            for first, last in teeth:
                if first - 1 <= along <= last + 1 and -5 <= across <= -2:
                    inside = first <= along <= last and across > -5
                    kinds[x, y] = "Y" if inside else "O"
    for y in range(9):
        for x in range(9):
            d = math.hypot(x - 3.5, y - 3.5)
            if d <= 1.05:
                kinds.pop((x, y), None)
            elif d <= 1.9 or 3.0 < d <= 3.9:
                kinds[x, y] = "O"
            elif d <= 3.0:
                kinds[x, y] = "L" if x + y < 7 else "Y"
    image = Canvas(size).result()
    colour = {"O": dark, "Y": mid, "L": light}
    for (x, y), kind in kinds.items():
        if 0 <= x < size and 0 <= y < size:
            image.putpixel((size - 1 - x if mirror else x, y), colour[kind] + (255,))
    return image


def keys(size):
    """Two crossed keys, gold over silver: the program's own picture."""
    if size <= 16:
        return Image.alpha_composite(pixel_key(SILVER, mirror=True), pixel_key(GOLD))
    c = Canvas(size)
    s = size / 32
    c.paste(key(size, (23.0 * s, 8.0 * s), (4.0 * s, 29.5 * s), SILVER, bow=0.44, shaft=0.12,
                teeth_side=-1))
    c.paste(key(size, (8.5 * s, 8.5 * s), (29.5 * s, 29.5 * s), GOLD, bow=0.44, shaft=0.12))
    return c.result()


def single_key(size):
    """One gold key across the square: the small program picture."""
    if size <= 16:
        return pixel_key(GOLD)
    c = Canvas(size)
    s = size / 32
    c.paste(key(size, (9.0 * s, 9.0 * s), (30.0 * s, 30.0 * s), GOLD, bow=0.52, shaft=0.13))
    return c.result()


def padlock(size, colours=GOLD):
    c = Canvas(size, design=32 if size > 16 else 16)
    light, mid, dark = colours
    if size <= 16:
        c.arc((4, 1, 12, 11), 180, 360, fill=ALUMINIUM[4], width=2.6)
        c.arc((4.6, 1.6, 11.4, 10.4), 180, 360, fill=ALUMINIUM[2], width=1.2)
        c.line([(4 + 1.3, 6), (4 + 1.3, 8)], fill=ALUMINIUM[4], width=2.6)
        c.line([(12 - 1.3, 6), (12 - 1.3, 8)], fill=ALUMINIUM[4], width=2.6)
        c.line([(4 + 1.3, 6), (4 + 1.3, 8)], fill=ALUMINIUM[2], width=1.0)
        c.line([(12 - 1.3, 6), (12 - 1.3, 8)], fill=ALUMINIUM[2], width=1.0)
        c.rect((1.5, 7, 14.5, 15.5), fill=mid, outline=dark, width=1, radius=1.5)
        c.line([(3, 8.6), (13, 8.6)], fill=light, width=1)
        c.ellipse((6.6, 9.6, 9.4, 12.4), fill=ALUMINIUM[5])
        c.polygon([(7.4, 11.5), (8.6, 11.5), (8.9, 14), (7.1, 14)], fill=ALUMINIUM[5])
    else:
        c.arc((8, 2, 24, 22), 180, 360, fill=ALUMINIUM[4], width=4.2)
        c.arc((9, 3, 23, 21), 180, 360, fill=ALUMINIUM[2], width=2.2)
        for x in (10.1, 21.9):
            c.line([(x, 11.5), (x, 16)], fill=ALUMINIUM[4], width=4.2)
            c.line([(x, 11.5), (x, 16)], fill=ALUMINIUM[2], width=2.2)
        c.rect((4, 14, 28, 30.5), fill=mid, outline=dark, width=1.2, radius=3)
        c.line([(6.5, 16.6), (25.5, 16.6)], fill=light, width=1.6)
        c.ellipse((13.3, 18.5, 18.7, 23.9), fill=ALUMINIUM[5])
        c.polygon([(14.7, 22.5), (17.3, 22.5), (18.1, 27.5), (13.9, 27.5)], fill=ALUMINIUM[5])
    return c.result()


def card_index(size):
    """A card-index box with tabbed cards standing in it."""
    s = size / 32
    c = Canvas(size)
    w = max(0.8, s * 1.1)
    tabs = [(RED[1], 5), (SKY[1], 13), (GREEN[2], 20)]
    cards = [((5.5, 4.5, 26.5, 21), tabs[0]), ((4.5, 8, 25.5, 22), tabs[1]),
             ((6.5, 11, 27.5, 22), tabs[2])]
    for (x0, y0, x1, y1), (tab_colour, tab_x) in cards:
        c.rect(((tab_x) * s, (y0 - 3) * s, (tab_x + 7) * s, (y0 + 1) * s), fill=tab_colour,
               outline=shade(tab_colour, 0.6), width=w, radius=s)
        c.rect((x0 * s, y0 * s, x1 * s, y1 * s), fill=ALUMINIUM[0], outline=ALUMINIUM[3],
               width=w)
        for row in range(2):
            ly = (y0 + 3.2 + row * 2.6) * s
            if ly < 17 * s:
                c.line([((x0 + 2.5) * s, ly), ((x1 - 4) * s, ly)], fill=ALUMINIUM[2],
                       width=max(0.6, s * 0.9))
    # The box: a front face in wood, slightly wider at the top edge.
    light, mid, dark = CHOCOLATE
    c.polygon([(1.5 * s, 16 * s), (30.5 * s, 16 * s), (29 * s, 30.5 * s), (3 * s, 30.5 * s)],
              fill=mid, outline=dark, width=w)
    c.line([(2.5 * s, 17.4 * s), (29.5 * s, 17.4 * s)], fill=light, width=max(0.7, s))
    c.rect((11.5 * s, 21 * s, 20.5 * s, 26 * s), fill=ALUMINIUM[0], outline=dark, width=w,
           radius=0.8 * s)
    return c.result()


def taskbar_tray(size):
    """A window above a taskbar whose notification area holds a small key."""
    c = Canvas(size, design=32 if size > 16 else 16)
    if size <= 16:
        c.rect((1, 0.5, 15, 10), fill=ALUMINIUM[0], outline=ALUMINIUM[4], width=0.8)
        c.rect((1.4, 0.9, 14.6, 3.2), fill=SKY[2])
        c.rect((0, 11, 16, 16), fill=ALUMINIUM[1], outline=ALUMINIUM[4], width=0.8)
        c.rect((1.3, 12.3, 4.5, 14.7), fill=GREEN[2])
        c.rect((7.5, 12, 15, 15), fill=ALUMINIUM[0], outline=ALUMINIUM[3], width=0.7)
        c.ellipse((8.4, 12.6, 10.6, 14.6), fill=BUTTER[1], outline=CHOCOLATE[2], width=0.5)
        c.rect((11.6, 13.1, 14.2, 14.0), fill=ALUMINIUM[4])
    else:
        c.rect((2, 1, 30, 21), fill=ALUMINIUM[0], outline=ALUMINIUM[4], width=1)
        c.rect((3, 2, 29, 6), fill=SKY[1])
        for y in (9, 12, 15):
            c.line([(5, y), (22, y)], fill=ALUMINIUM[2], width=1)
        c.rect((0.5, 22.5, 31.5, 31.5), fill=ALUMINIUM[1], outline=ALUMINIUM[4], width=1)
        c.rect((2.5, 24.5, 9, 29.5), fill=GREEN[2], outline=shade(GREEN[2], 0.6), width=0.8,
               radius=1)
        c.rect((15, 24, 30, 30), fill=ALUMINIUM[0], outline=ALUMINIUM[3], width=1)
        s = size / 32
        c.paste(key(size, (18.6 * s, 27 * s), (24.2 * s, 27 * s), GOLD, bow=0.55, shaft=0.16,
                    width=0.6 * s))
        c.rect((25, 26.2, 28.5, 27.6), fill=ALUMINIUM[4])
    return c.result()


def warning_triangle(size):
    s = size / 32
    c = Canvas(size)
    light, mid, dark = BUTTER
    pts = [(16 * s, 1.5 * s), (31 * s, 29.5 * s), (1 * s, 29.5 * s)]
    c.polygon(pts, fill=mid, outline=(60, 50, 0), width=max(1.0, 1.6 * s))
    inner = [(16 * s, 6 * s), (27 * s, 27 * s), (5 * s, 27 * s)]
    c.polygon(inner, fill=BUTTER[0])
    bar = [(14.2 * s, 10 * s), (17.8 * s, 10 * s), (17 * s, 21 * s), (15 * s, 21 * s)]
    c.polygon(bar, fill=ALUMINIUM[5])
    c.ellipse((14.3 * s, 22 * s, 17.7 * s, 25.4 * s), fill=ALUMINIUM[5])
    return c.result()


def question_bubble(size):
    s = size / 32
    c = Canvas(size)
    light, mid, dark = BUTTER
    outline = (130, 100, 0)
    w = max(1.0, 1.4 * s)
    tail = [(7 * s, 20 * s), (14 * s, 24 * s), (3 * s, 31 * s)]
    c.polygon(tail, fill=outline, outline=outline, width=2 * w)
    c.ellipse((1 * s - w, 1 * s - w, 31 * s + w, 26 * s + w), fill=outline)
    c.polygon(tail, fill=mid)
    c.ellipse((1 * s, 1 * s, 31 * s, 26 * s), fill=mid)
    c.ellipse((5 * s, 3 * s, 27 * s, 16 * s), fill=light)
    c.text((16 * s, 13.8 * s), "?", fill=SKY[2], face="sans-bold", pixels=24 * s,
           stroke=0.5 * s, stroke_fill=SKY[2])
    return c.result()


def stop_sign(size):
    s = size / 32
    c = Canvas(size)
    light, mid, dark = RED
    c.ellipse((0.5 * s, 0.5 * s, 31.5 * s, 31.5 * s), fill=(120, 0, 0))
    c.ellipse((1.8 * s, 1.8 * s, 30.2 * s, 30.2 * s), fill=mid)
    c.ellipse((4 * s, 2.5 * s, 28 * s, 17 * s), fill=shade(light, 1.1))
    c.ellipse((3 * s, 6 * s, 29 * s, 29.5 * s), fill=mid)
    for angle in (45, -45):
        bar = rotate_points([(6.5 * s, 13.6 * s), (25.5 * s, 13.6 * s), (25.5 * s, 18.4 * s),
                             (6.5 * s, 18.4 * s)], angle, (16 * s, 16 * s))
        c.polygon(bar, fill=(255, 255, 255))
    return c.result()


def shortcut_overlay(c, size):
    """The shortcut mark: a white square with a curved arrow, bottom left."""
    if size <= 16:
        box, w = (0, 8, 8, 16), 0.7
        arc_box, arrow = (2, 10.5, 9, 17.5), [(5.2, 9.5), (7.6, 11.2), (5.0, 12.8)]
    else:
        s = size / 32
        box, w = tuple(v * s for v in (0, 17, 15, 32)), 1.0 * s
        arc_box = tuple(v * s for v in (4, 21.5, 17, 34.5))
        arrow = [(x * s, y * s) for x, y in ((10, 19), (14.5, 22), (10, 25))]
    c.rect(box, fill=(255, 255, 255), outline=ALUMINIUM[4], width=w)
    c.arc(arc_box, 180, 270, fill=SKY[2], width=1.6 if size <= 16 else 2.6 * size / 32)
    c.polygon(arrow, fill=SKY[2])


def red_cross(size):
    s = size / 32
    c = Canvas(size)
    for angle in (45, -45):
        bar = rotate_points([(3 * s, 12.5 * s), (29 * s, 12.5 * s), (29 * s, 19.5 * s),
                             (3 * s, 19.5 * s)], angle, (16 * s, 16 * s))
        c.polygon(bar, fill=RED[2], outline=RED[2], width=2.4 * s)
    for angle in (45, -45):
        bar = rotate_points([(3 * s, 12.5 * s), (29 * s, 12.5 * s), (29 * s, 19.5 * s),
                             (3 * s, 19.5 * s)], angle, (16 * s, 16 * s))
        c.polygon(bar, fill=RED[0])
    return c.result()


def magic_wand(size=16):
    c = Canvas(size, design=16)
    c.line([(1.8, 14.2), (10.2, 5.8)], fill=ALUMINIUM[5], width=3.0)
    c.line([(2.2, 13.8), (8.0, 8.0)], fill=ALUMINIUM[4], width=1.2)
    c.line([(8.6, 7.4), (10.5, 5.5)], fill=(255, 255, 255), width=2.2)
    star = []
    for i in range(8):
        r = 4.2 if i % 2 == 0 else 1.3
        a = math.radians(i * 45)
        star.append((12.2 + r * math.cos(a), 3.8 + r * math.sin(a)))
    c.polygon(star, fill=BUTTER[0], outline=BUTTER[2], width=0.6)
    for x, y in ((6.2, 2.6), (14.2, 10.2)):
        c.line([(x - 1.2, y), (x + 1.2, y)], fill=BUTTER[2], width=0.8)
        c.line([(x, y - 1.2), (x, y + 1.2)], fill=BUTTER[2], width=0.8)
    return c.result()


def hand_pressing_button(size=16):
    """A finger pressing a red push button from above."""
    c = Canvas(size, design=16)
    # The button: a grey base seen slightly from above and its red cap.
    c.ellipse((1, 10, 15, 16), fill=ALUMINIUM[3], outline=ALUMINIUM[5], width=0.7)
    c.ellipse((3.5, 9.6, 12.5, 13.8), fill=RED[1], outline=RED[2], width=0.7)
    skin, skin_dark = (252, 206, 160), (150, 90, 40)
    # Fingers curled over to the right, the index finger pointing down.
    c.rect((7.6, 1.0, 15.2, 7.4), fill=skin, outline=skin_dark, width=0.7, radius=2.0)
    for y in (3.2, 5.2):
        c.line([(10.4, y), (14.6, y)], fill=skin_dark, width=0.5)
    c.rect((5.6, 0.0, 9.2, 11.2), fill=skin, outline=skin_dark, width=0.7, radius=1.6)
    c.line([(6.5, 9.6), (8.4, 9.6)], fill=(255, 255, 255), width=0.5)
    # Cuff at the top right.
    c.rect((12.4, -1.0, 16.2, 2.4), fill=SKY[1], outline=SKY[2], width=0.6)
    return c.result()


def help_book(size=16):
    """A closed blue book with a question mark on its cover."""
    c = Canvas(size, design=16)
    c.rect((3.0, 12.5, 14.6, 15.6), fill=(255, 255, 255), outline=ALUMINIUM[4], width=0.7)
    c.line([(4.6, 14.0), (14.0, 14.0)], fill=ALUMINIUM[2], width=0.5)
    c.rect((2.0, 0.6, 14.0, 13.6), fill=SKY[1], outline=SKY[2], width=0.8, radius=0.6)
    c.rect((2.0, 0.6, 4.4, 13.6), fill=SKY[2])
    c.text((9.3, 7.2), "?", fill=BUTTER[0], face="sans-bold", pixels=11.0, stroke=0.25,
           stroke_fill=BUTTER[0])
    return c.result()


def put_pixels(image, origin, rows, colours):
    """Sets pixels from rows of characters; characters missing in `colours` are skipped."""
    ox, oy = origin
    for dy, row in enumerate(rows):
        for dx, ch in enumerate(row):
            if ch in colours:
                image.putpixel((ox + dx, oy + dy), colours[ch] + (255,))


# A luggage tag with its hole, pointing left, drawn pixel by pixel: at this size
# a drawn and reduced one loses its point.
_TAG = [
    "...OOOOOOOO",
    "..OYYYYYYYO",
    ".OYYLLLLLYO",
    "OYWWYYYYYYO",
    "OYWWYYYYYYO",
    ".OYYYYYYYYO",
    "..OYYYYYYYO",
    "...OOOOOOOO",
]


def tag_overlay(image):
    """A yellow tag on a string, for the document's properties.

    At 16 pixels it is laid out pixel by pixel; larger pictures get it drawn.
    """
    if image.width > 16:
        _drawn_tag(image)
        return
    colours = {"O": ORANGE[2], "Y": BUTTER[1], "L": BUTTER[0], "W": (255, 255, 255)}
    put_pixels(image, (5, 8), _TAG, colours)
    put_pixels(image, (4, 1), ["..S", ".S.", ".S.", "S..", "S..", ".S.", ".S.", "..S", "..S",
                               "..S"], {"S": RED[2]})
    image.putpixel((7, 10), RED[2] + (255,))


def _drawn_tag(image):
    """The tag of tag_overlay drawn in the 16-pixel picture's geometry, at any size."""
    c = Canvas(image.width, design=16)
    c.polygon([(8.5, 8.5), (15.5, 8.5), (15.5, 15.5), (8.5, 15.5), (5.5, 12.0)], fill=BUTTER[1],
              outline=ORANGE[2], width=0.9)
    c.line([(8.2, 10.0), (14.4, 10.0)], fill=BUTTER[0], width=0.8)
    c.ellipse((7.0, 11.0, 9.0, 13.0), fill=(255, 255, 255), outline=ORANGE[2], width=0.5)
    c.line([(6.6, 1.4), (5.2, 4.2), (5.8, 7.4), (7.6, 10.4), (8.0, 12.0)], fill=RED[2], width=0.9)
    image.alpha_composite(c.result())


# 3 x 5 pixel letters for the 16-pixel keycaps.
_LETTERS = {
    "A": ["010", "101", "111", "101", "101"],
    "Z": ["111", "001", "010", "100", "111"],
}


def keyboard_keys_16():
    """Three keycaps, as the 32-pixel Tango picture shows them."""
    c = Canvas(16)
    for box in ((0, 0, 8, 8), (8, 0, 16, 8), (0, 8, 16, 16)):
        x0, y0, x1, y1 = box
        c.rect((x0 + 0.4, y0 + 0.4, x1 - 0.4, y1 - 0.4), fill=ALUMINIUM[1], outline=SKY[2],
               width=0.8, radius=1.2)
        c.rect((x0 + 1.6, y0 + 1.4, x1 - 1.6, y1 - 2.0), fill=(255, 255, 255))
    image = c.result()
    ink = ALUMINIUM[5] + (255,)
    for letter, (ox, oy) in (("A", (3, 2)), ("Z", (10, 2))):
        for dy, row in enumerate(_LETTERS[letter]):
            for dx, bit in enumerate(row):
                if bit == "1":
                    image.putpixel((ox + dx, oy + dy), ink)
    for x in range(4, 12):
        image.putpixel((x, 12), ALUMINIUM[3] + (255,))
    return image
