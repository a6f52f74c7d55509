#!/usr/bin/env python3
"""Draws Brixel64's images: the title of the editor (product and maker) and the
background of its two display fields, at the sizes the editor expects. Plain
Python, with the canvas and pixel font of make_pivlo_images.py.

    python3 tools/resources/make_brixel_images.py

The bitmap-font sheets (FONT_*.png) are drawn by zu_font_atlas (tools/fonts).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_pivlo_images as pivlo  # noqa: E402

OUT = os.path.join(pivlo.ROOT, "plugins", "brixel", "resources")

AMBER = (240, 170, 60)
GREY = (170, 172, 178)

# Letters the title needs beyond the shared pixel font.
pivlo.GLYPHS.update({
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
})


def title():
    """117 x 48: the product name large, the maker small beneath, on a dark plate."""
    c = pivlo.Canvas(117, 48)
    c.rounded(0, 0, 117, 48, 6, (38, 40, 46, 255))
    c.rounded(1, 1, 115, 46, 5, (26, 27, 31, 255))
    product, maker = "BRIXEL", "TOVIAN AUDIO"
    c.text((117 - pivlo.Canvas.text_width(product, 3)) // 2, 6, product, AMBER + (255,), 3)
    c.text((117 - pivlo.Canvas.text_width(maker)) // 2, 34, maker, GREY + (255,))
    return c


def button_very_small():
    """10 x 10: the field background, drawn stretched; its edge stays one pixel."""
    c = pivlo.Canvas(10, 10)
    c.rounded(0, 0, 10, 10, 2, (70, 72, 80, 255))
    c.rounded(1, 1, 8, 8, 1.5, (20, 21, 24, 255))
    return c


def write(name, canvas):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(canvas.png())


def main():
    write("BrixelTitle.png", title())
    write("ButtonVSmall.png", button_very_small())


if __name__ == "__main__":
    main()
