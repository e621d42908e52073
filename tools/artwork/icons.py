"""The program's icons: Tango pictures where one fits, drawn ones elsewhere."""

import shapes
from drawing import Canvas, reduce, tango


def _tango_pair(name, small=None):
    """A Tango picture at 32 and its own hand-made 16-pixel form."""
    return lambda size: tango(small or name, 16) if size == 16 else tango(name, 32)


def _drawn_small(name, small):
    """The 32 form from Tango, the 16 form drawn here."""
    return lambda size: small() if size == 16 else tango(name, 32)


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
    folder = tango("places/folder", 16)
    if size == 16:
        tiny = reduce(folder, (7, 7))
        c.paste_image(tiny, (5, 3))
    else:
        c.paste_image(reduce(folder, (13, 13)), (10, 5))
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
    2000: ("people", _tango_pair("apps/system-users"), "people"),
    2525: ("speaker", _tango_pair("status/audio-volume-high"), "a speaker, for the sounds"),
    2540: ("keyboard_keys", _drawn_small("apps/key_bindings", shapes.keyboard_keys_16),
           "keyboard keys"),
    2550: ("padlock", shapes.padlock, "a padlock, beside the password reminder"),
    2585: ("startup_shortcut", startup_shortcut, "a folder with the shortcut mark"),
    2680: ("calendar", _tango_pair("apps/office-calendar"), "a calendar, for start-up and saving"),
    2720: ("printer", _tango_pair("devices/printer"), "a printer"),
    2810: ("taskbar_tray", shapes.taskbar_tray, "a window over a taskbar with its tray"),
    2825: ("globe", _tango_pair("apps/internet-web-browser"), "a globe"),
    2870: ("card_index", shapes.card_index, "a card index"),
    2880: ("desktop", desktop, "a monitor showing a folder, the desktop"),
    5300: ("warning", shapes.warning_triangle, "a yellow warning triangle"),
    5400: ("question", shapes.question_bubble, "a yellow bubble, blue question mark"),
    5500: ("stop", shapes.stop_sign, "a red circular sign with a white cross"),
}


def build_icon(icon_id):
    """The 16- and 32-pixel images of one icon."""
    _, builder, _ = ICONS[icon_id]
    images = [builder(16), builder(32)]
    for image, size in zip(images, (16, 32)):
        if image.size != (size, size):
            raise SystemExit(f"icon {icon_id}: built {image.size}, wanted {size}x{size}")
    return images
