#!/usr/bin/env python3
"""Draws Pivlo64's images: the editor background, the Audio Thru toggle strip,
the logo and the command buttons, at the sizes and colour types the editor and
the resource table expect. Plain Python (no imaging library): shapes are drawn
with 4 x 4 supersampling, text with a small built-in pixel font.

    python3 tools/resources/make_pivlo_images.py

The bitmap-font sheets (FONT_FontText*.png) are not drawn here.
"""
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "plugins", "vorn_pivlo", "resources")

ORANGE = (255, 128, 64)
TEXT = (200, 200, 200)
DIM = (120, 124, 130)

# 5 x 7 pixel glyphs, one string of 5 bits per row.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "/": ["00001", "00010", "00010", "00100", "01000", "01000", "10000"],
    ">": ["10000", "01000", "00100", "00010", "00100", "01000", "10000"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    " ": ["00000"] * 7,
}


class Canvas:
    """RGBA pixels with alpha compositing; shapes are given in pixel units."""

    SS = 4  # supersampling per axis

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.w, self.h = width, height
        self.px = [list(fill) for _ in range(width * height)]

    def blend(self, x, y, colour, coverage):
        if coverage <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        r, g, b = colour[:3]
        a = (colour[3] / 255.0 if len(colour) > 3 else 1.0) * min(1.0, coverage)
        dst = self.px[y * self.w + x]
        da = dst[3] / 255.0
        out_a = a + da * (1 - a)
        if out_a <= 0:
            return
        for i, c in enumerate((r, g, b)):
            dst[i] = int(round((c * a + dst[i] * da * (1 - a)) / out_a))
        dst[3] = int(round(out_a * 255))

    def shape(self, inside, colour, box=None):
        """Fills where inside(x, y) holds for sub-pixel centres (x, y in pixels)."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        n = self.SS
        for y in range(max(0, int(y0)), min(self.h, int(y1) + 1)):
            for x in range(max(0, int(x0)), min(self.w, int(x1) + 1)):
                hits = sum(1 for sy in range(n) for sx in range(n)
                           if inside(x + (sx + 0.5) / n, y + (sy + 0.5) / n))
                self.blend(x, y, colour, hits / (n * n))

    def rect(self, x, y, w, h, colour):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.blend(xx, yy, colour, 1.0)

    def clear(self, x, y, w, h):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.px[yy * self.w + xx] = [0, 0, 0, 0]

    def frame(self, x, y, w, h, colour):
        self.rect(x, y, w, 1, colour)
        self.rect(x, y + h - 1, w, 1, colour)
        self.rect(x, y, 1, h, colour)
        self.rect(x + w - 1, y, 1, h, colour)

    def rounded(self, x, y, w, h, radius, colour):
        def inside(px, py):
            cx = min(max(px, x + radius), x + w - radius)
            cy = min(max(py, y + radius), y + h - radius)
            return (px - cx) ** 2 + (py - cy) ** 2 <= radius ** 2 and x <= px <= x + w and y <= py <= y + h
        self.shape(inside, colour, (x - 1, y - 1, x + w + 1, y + h + 1))

    def ring(self, cx, cy, r_out, r_in, colour, gap=None):
        """A ring; gap = (from, to) in degrees (0 up, clockwise) is left open."""
        import math

        def inside(px, py):
            d2 = (px - cx) ** 2 + (py - cy) ** 2
            if not (r_in ** 2 <= d2 <= r_out ** 2):
                return False
            if gap is None:
                return True
            angle = math.degrees(math.atan2(px - cx, cy - py)) % 360
            lo, hi = gap
            return not (lo <= angle <= hi or (lo > hi and (angle >= lo or angle <= hi)))
        self.shape(inside, colour, (cx - r_out - 1, cy - r_out - 1, cx + r_out + 1, cy + r_out + 1))

    def line(self, x0, y0, x1, y1, width, colour):
        def inside(px, py):
            dx, dy = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / float(dx * dx + dy * dy)))
            qx, qy = x0 + t * dx, y0 + t * dy
            return (px - qx) ** 2 + (py - qy) ** 2 <= (width / 2.0) ** 2
        pad = width + 1
        self.shape(inside, colour, (min(x0, x1) - pad, min(y0, y1) - pad, max(x0, x1) + pad, max(y0, y1) + pad))

    def polygon(self, points, colour):
        def inside(px, py):
            hit = False
            j = len(points) - 1
            for i in range(len(points)):
                (xi, yi), (xj, yj) = points[i], points[j]
                if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.shape(inside, colour, (min(xs), min(ys), max(xs), max(ys)))

    def text(self, x, y, string, colour, scale=1, spacing=1):
        for ch in string:
            rows = GLYPHS[ch]
            for gy, row in enumerate(rows):
                for gx, bit in enumerate(row):
                    if bit == "1":
                        self.rect(x + gx * scale, y + gy * scale, scale, scale, colour)
            x += (5 + spacing) * scale

    @staticmethod
    def text_width(string, scale=1, spacing=1):
        return len(string) * (5 + spacing) * scale - spacing * scale

    def png(self, rgb=False):
        rows = bytearray()
        for y in range(self.h):
            rows.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                rows.extend(p[:3] if rgb else p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 2 if rgb else 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def vertical_gradient(c, top, bottom, x=0, y=0, w=None, h=None):
    w = c.w if w is None else w
    h = c.h if h is None else h
    for yy in range(h):
        t = yy / max(1, h - 1)
        colour = tuple(int(round(a + (b - a) * t)) for a, b in zip(top, bottom)) + (255,)
        c.rect(x, y + yy, w, 1, colour)


def recess(c, x, y, w, h):
    """A field sunk into the panel: dark inside, shadow above, light below."""
    c.rect(x, y, w, h, (21, 21, 21, 255))
    c.rect(x, y - 1, w, 1, (12, 12, 14, 255))
    c.rect(x, y + h, w, 1, (78, 82, 90, 255))


def background():
    c = Canvas(450, 117, (0, 0, 0, 255))
    vertical_gradient(c, (58, 62, 70), (34, 36, 41))
    c.frame(0, 0, 450, 117, (20, 20, 22, 255))
    c.frame(1, 1, 448, 115, (86, 90, 98, 255))

    # Name field (170, 13, 110 x 16) with its caption.
    recess(c, 170, 13, 110, 16)
    c.text(170 - Canvas.text_width("NAME") - 8, 17, "NAME", DIM + (255,))

    # Meter trough under the twelve bars (x0 = 450 / 2 - 67, y = 45, 134 x 6).
    recess(c, 156, 43, 138, 10)
    for i in range(13):
        x = 158 + i * 134 // 12
        c.rect(x, 55, 1, 2, DIM + (255,))
    c.text(158, 59, "1", DIM + (255,))
    c.text(293 - Canvas.text_width("12"), 59, "12", DIM + (255,))

    # Audio Thru toggle (67, 68, 13 x 13) and its label.
    c.frame(66, 67, 15, 15, (16, 16, 18, 255))
    c.text(86, 71, "AUDIO THRU", TEXT + (255,))

    # Link caption (320, 65, 110 x 20) with its caption.
    recess(c, 320, 65, 110, 20)
    c.text(320, 55, "LINKED TO", DIM + (255,))

    # The maker's mark in the about-box hotspot (161, 66, 128 x 37).
    word = "PIVLO"
    c.text(225 - Canvas.text_width(word, 3) // 2, 70, word, ORANGE + (255,), 3)
    maker = "TOVIAN AUDIO"
    c.text(225 - Canvas.text_width(maker) // 2, 94, maker, DIM + (255,))

    # A soft orange rule along the top edge.
    c.rect(2, 2, 446, 1, (150, 80, 45, 255))
    return c


def audio_through_strip():
    """Two 13 x 13 frames: 0 a filled square (Audio Thru on), 1 a hollow one."""
    c = Canvas(13, 26)
    c.rounded(0, 0, 13, 13, 2.0, (40, 22, 12, 255))
    c.rect(2, 2, 9, 9, ORANGE + (255,))
    c.rounded(0, 13, 13, 13, 2.0, ORANGE + (255,))
    c.clear(2, 15, 9, 9)
    return c


def logo():
    c = Canvas(48, 48)
    c.ring(24, 24, 23, 0, (36, 38, 44, 255))
    c.ring(24, 24, 23, 20.5, ORANGE + (255,))
    # Twelve short level bars inside, rising then falling.
    heights = [6, 10, 15, 20, 24, 26, 26, 24, 20, 15, 10, 6]
    for i, bar in enumerate(heights):
        x = 9 + i * 2.6
        c.rounded(x, 24 - bar / 2.0, 1.8, bar, 0.8, (230, 230, 230, 255) if i % 2 else ORANGE + (255,))
    return c


def command_button(label, rgb, width=44, height=44):
    c = Canvas(width, height, (30, 31, 35, 255) if rgb else (0, 0, 0, 0))
    c.rounded(2, 2, width - 4, height - 4, 6, (70, 73, 80, 255))
    c.rounded(3, 3, width - 6, height - 6, 5, (48, 50, 56, 255))
    if label:
        scale = 2 if Canvas.text_width(label, 2) <= width - 10 else 1
        tw = Canvas.text_width(label, scale)
        c.text((width - tw) // 2, (height - 7 * scale) // 2, label, TEXT + (255,), scale)
    return c


def undo_redo(forward):
    c = command_button("", False)
    # An open ring whose top end carries the arrow head, pointing into the opening.
    gap = (0, 60) if forward else (300, 360)
    c.ring(22, 23, 11, 8, ORANGE + (255,), gap)
    if forward:
        c.polygon([(20, 7.5), (29, 13.5), (20, 19.5)], ORANGE + (255,))
    else:
        c.polygon([(24, 7.5), (15, 13.5), (24, 19.5)], ORANGE + (255,))
    return c


def bypass():
    c = command_button("", True, 50, 44)
    c.ring(25, 23, 11, 8, ORANGE + (255,), (330, 30))
    c.line(25, 9, 25, 21, 3, ORANGE + (255,))
    return c


def write(name, canvas, rgb=False):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(canvas.png(rgb))


def main():
    write("back.png", background(), rgb=True)
    write("Button_audio_through.png", audio_through_strip())
    write("logo_48x48.png", logo())
    write("button_AB.png", command_button("A/B", True), rgb=True)
    write("button_A_to_B.png", command_button("A>B", True), rgb=True)
    write("button_B_to_A.png", command_button("B>A", True), rgb=True)
    write("button_Undo.png", undo_redo(False))
    write("button_Redo.png", undo_redo(True))
    write("button_Bypass.png", bypass(), rgb=True)


if __name__ == "__main__":
    main()
