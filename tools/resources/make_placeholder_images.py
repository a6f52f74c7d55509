#!/usr/bin/env python3
"""Writes the products' placeholder images: PNGs of the names and sizes the
editors expect, drawn plainly (no external imaging library). The font sheets
are drawn by zu_font_atlas (tools/fonts).

    python3 tools/resources/make_placeholder_images.py
"""
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def png(width, height, pixel, rgb=False):
    """pixel(x, y) -> (r, g, b, a); draw functions below take (w, h) and return one."""
    channels = 3 if rgb else 4
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            p = pixel(x, y)
            rows.extend(p[:channels])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2 if rgb else 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def panel(base, edge):
    def draw(w, h):
        def px(x, y):
            if x == 0 or y == 0 or x == w - 1 or y == h - 1:
                return edge + (255,)
            shade = int(24 * y / max(1, h - 1))
            return tuple(max(0, c - shade) for c in base) + (255,)
        return px
    return draw


def write(folder, name, w, h, draw, rgb=False):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(png(w, h, draw(w, h), rgb))


BUTTONS = [("button_AB.png", True), ("button_A_to_B.png", True), ("button_B_to_A.png", True),
           ("button_Undo.png", False), ("button_Redo.png", False)]


def common(folder):
    write(folder, "logo_48x48.png", 48, 48, panel((40, 110, 180), (230, 230, 230)))
    for name, rgb in BUTTONS:
        write(folder, name, 44, 44, panel((70, 70, 80), (150, 150, 160)), rgb)
    write(folder, "button_Bypass.png", 50, 44, panel((90, 60, 60), (160, 120, 120)), True)


def main():
    # Pivlo's images are drawn by make_pivlo_images.py.
    brixel = os.path.join(ROOT, "plugins", "brixel", "resources")
    common(brixel)
    write(brixel, "ButtonVSmall.png", 10, 10, panel((30, 30, 34), (70, 70, 76)))
    write(brixel, "BrixelTitle.png", 117, 48, panel((28, 30, 36), (200, 140, 40)))
    write(brixel, "check_11x11.png", 11, 11, panel((200, 200, 200), (90, 90, 90)))
    write(brixel, "corner_62x60.png", 62, 60, panel((50, 50, 56), (110, 110, 120)))
    write(brixel, "icon_32x32.png", 32, 32, panel((60, 90, 60), (120, 160, 120)))
    write(brixel, "handle_37x54.png", 37, 54, panel((70, 70, 90), (130, 130, 160)))


if __name__ == "__main__":
    main()
