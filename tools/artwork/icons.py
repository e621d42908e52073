"""The program's icons: Tango pictures where one fits, drawn ones elsewhere."""

import shapes
from drawing import Canvas, reduce, tango


# Every icon carries these sizes, so that the program finds each size it
# asks for at 100% to 200% (16 and 32 scaled) and the shell its large view.
ICON_SIZES = (16, 20, 24, 32, 40, 48, 64, 256)


def _tango_at_size(name):
    """A Tango picture at its hand-made sizes, from its scalable form at the others."""
    return lambda size: tango(name, size)


def _drawn_small(name, small):
    """The 16 form drawn here, the others from Tango."""
    return lambda size: small() if size == 16 else tango(name, size)


def document_with_key(size):
    """The page of the document type with a gold key; any size from 16 up."""
    page = tango("mimetypes/text-x-generic", size)
    if size == 16:
        page.alpha_composite(shapes.pixel_key(shapes.GOLD, size=12), (4, 4))
        return page
    c = Canvas(size)
    c.paste_image(page)
    s = size / 32
    c.paste(shapes.key(size, (16.5 * s, 17.5 * s), (31.0 * s, 30.5 * s), shapes.GOLD, bow=0.6,
                       shaft=0.17, width=1.0 * s))
    return c.result()


def desktop(size):
    """A monitor whose screen shows a folder: the program's desktop icon."""
    c = Canvas(size)
    c.paste_image(tango("devices/video-display", size))
    if size == 16:
        c.paste_image(reduce(tango("places/folder", 16), (7, 7)), (5, 3))
    elif size == 32:
        c.paste_image(reduce(tango("places/folder", 16), (13, 13)), (10, 5))
    else:
        s = size / 32
        side = round(13 * s)
        c.paste_image(tango("places/folder", side), (round(10 * s), round(5 * s)))
    return c.result()


def startup_shortcut(size):
    """A folder carrying the shortcut mark: an item of the Startup folder."""
    c = Canvas(size)
    c.paste_image(tango("places/folder", size))
    shapes.shortcut_overlay(c, size)
    return c.result()


# id -> (file stem, builder(size) -> RGBA, what the picture shows)
ICONS = {
    1000: ("keys", shapes.keys, "two crossed keys, the program icon"),
    1001: ("small_key", shapes.single_key, "one gold key, the small program icon"),
    1002: ("document", document_with_key, "a page with a gold key, the document type"),
    2000: ("people", _tango_at_size("apps/system-users"), "people"),
    2525: ("speaker", _tango_at_size("status/audio-volume-high"), "a speaker, for the sounds"),
    2540: ("keyboard_keys", _drawn_small("apps/key_bindings", shapes.keyboard_keys_16),
           "keyboard keys"),
    2550: ("padlock", shapes.padlock, "a padlock, beside the password reminder"),
    2585: ("startup_shortcut", startup_shortcut, "a folder with the shortcut mark"),
    2680: ("calendar", _tango_at_size("apps/office-calendar"), "a calendar, for start-up and saving"),
    2720: ("printer", _tango_at_size("devices/printer"), "a printer"),
    2810: ("taskbar_tray", shapes.taskbar_tray, "a window over a taskbar with its tray"),
    2825: ("globe", _tango_at_size("apps/internet-web-browser"), "a globe"),
    2870: ("card_index", shapes.card_index, "a card index"),
    2880: ("desktop", desktop, "a monitor showing a folder, the desktop"),
    5300: ("warning", shapes.warning_triangle, "a yellow warning triangle"),
    5400: ("question", shapes.question_bubble, "a yellow bubble, blue question mark"),
    5500: ("stop", shapes.stop_sign, "a red circular sign with a white cross"),
}


def build_icon(icon_id):
    """The images of one icon, one for each of ICON_SIZES."""
    _, builder, _ = ICONS[icon_id]
    images = [builder(size) for size in ICON_SIZES]
    for image, size in zip(images, ICON_SIZES):
        if image.size != (size, size):
            raise SystemExit(f"icon {icon_id}: built {image.size}, wanted {size}x{size}")
    return images
