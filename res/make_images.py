#!/usr/bin/env python3
"""Draw Pagelift's icon and logo: mainicon.ico, logo.png and logo_large.png.

The picture is a graphite rounded square holding a white page with a folded
corner and a red circular "re-save" arrow. It is drawn from shapes at each
size with 4x4 supersampling, never scaled from another size, using the
standard library only, so the output is the same bytes on every run.

mainicon.ico holds every size Windows picks from at 100 % to 200 % display
scale, smallest first: 16, 20, 24, 32, 40, 48 and 64 px as 32-bit BGRA DIBs,
and 256 px as a PNG, which Vista and later read (as a DIB it would be 256 KB).
logo.png is the 64 px logo of the About window; logo_large.png is the same
picture at 256 px, which the window scales down from above 100 %.

Usage: make_images.py [output folder]   (default: this script's folder)
"""

import math
import os
import struct
import sys
import zlib

SUPERSAMPLE = 4

EDGE = (0x1A, 0x1A, 0x1A)
FILL = (0x3C, 0x3C, 0x3C)
HIGHLIGHT = (0x4A, 0x4A, 0x4A)
PAGE = (0xE6, 0xE6, 0xE6)
FOLD = (0xB0, 0xB0, 0xB0)
TEXT_LINE = (0xA6, 0xA6, 0xA6)
RUBY = (0xA3, 0x16, 0x21)
RUBY_LIGHT = (0xC8, 0x20, 0x2D)

# All geometry is in units of the image size: (0, 0) top left, (1, 1) bottom right.
SQUARE_MIN, SQUARE_MAX, SQUARE_RADIUS = 0.03, 0.97, 0.19
EDGE_WIDTH, HIGHLIGHT_WIDTH = 0.035, 0.03

PAGE_LEFT, PAGE_TOP, PAGE_RIGHT, PAGE_BOTTOM, PAGE_FOLD = 0.20, 0.14, 0.64, 0.84, 0.15
TEXT_LINES = ((0.28, 0.50, 0.33), (0.28, 0.44, 0.43), (0.28, 0.40, 0.53))
TEXT_LINE_WIDTH = 0.045

ARROW_CENTRE = (0.645, 0.665)
ARROW_RADIUS, ARROW_WIDTH = 0.165, 0.085
ARROW_START, ARROW_END = math.radians(-20), math.radians(270)  # clockwise on screen
ARROW_HEAD_LENGTH, ARROW_HEAD_HALF_WIDTH = 0.11, 0.10
ARROW_GAP_MARGIN = 0.035  # graphite margin that sets the arrow off the page


def rounded_square_distance(x, y):
    """Signed distance to the rounded square's outline (negative inside)."""
    centre = (SQUARE_MIN + SQUARE_MAX) / 2
    half = (SQUARE_MAX - SQUARE_MIN) / 2 - SQUARE_RADIUS
    qx, qy = abs(x - centre) - half, abs(y - centre) - half
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - SQUARE_RADIUS


def inside_page(x, y):
    """The page rectangle without its cut-off top right corner."""
    if not (PAGE_LEFT <= x <= PAGE_RIGHT and PAGE_TOP <= y <= PAGE_BOTTOM):
        return False
    # The folded corner cuts the top right off along a 45 degree line.
    return (PAGE_RIGHT - x) + (y - PAGE_TOP) >= PAGE_FOLD


def inside_fold(x, y):
    """The flap of the folded corner, lying on the page below the cut."""
    left, bottom = PAGE_RIGHT - PAGE_FOLD, PAGE_TOP + PAGE_FOLD
    return x >= left and y <= bottom and (x - left) <= (y - PAGE_TOP)


def inside_text_line(x, y):
    half = TEXT_LINE_WIDTH / 2
    return any(left <= x <= right and abs(y - ly) <= half for left, right, ly in TEXT_LINES)


def inside_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


def arrow_head_triangle(grow):
    """The arrow head at the arc's end, pointing clockwise, grown by `grow`."""
    cx, cy = ARROW_CENTRE
    ex, ey = math.cos(ARROW_END), math.sin(ARROW_END)  # radial direction at the end
    tx, ty = -ey, ex                                   # clockwise tangent
    bx, by = cx + ARROW_RADIUS * ex, cy + ARROW_RADIUS * ey
    half = ARROW_HEAD_HALF_WIDTH + grow * 1.6
    back = grow * 1.2
    length = ARROW_HEAD_LENGTH + grow * 2.2
    return ((bx + tx * length, by + ty * length),
            (bx - tx * back + ex * half, by - ty * back + ey * half),
            (bx - tx * back - ex * half, by - ty * back - ey * half))


def inside_arrow(x, y):
    """Whether (x, y) is on the arc or on its head."""
    cx, cy = ARROW_CENTRE
    dx, dy = x - cx, y - cy
    if abs(math.hypot(dx, dy) - ARROW_RADIUS) <= ARROW_WIDTH / 2:
        angle = math.atan2(dy, dx)
        if angle < ARROW_START:
            angle += 2 * math.pi
        if angle <= ARROW_END:
            return True
    return inside_triangle(x, y, *arrow_head_triangle(0.0))


def inside_arrow_backdrop(x, y):
    """The disc (and grown head) cut out of the page behind the arrow."""
    cx, cy = ARROW_CENTRE
    if math.hypot(x - cx, y - cy) <= ARROW_RADIUS + ARROW_WIDTH / 2 + ARROW_GAP_MARGIN:
        return True
    return inside_triangle(x, y, *arrow_head_triangle(ARROW_GAP_MARGIN))


def arrow_colour(y):
    """Ruby shading from a lighter top to the darker base colour at the bottom."""
    top = ARROW_CENTRE[1] - ARROW_RADIUS - ARROW_WIDTH / 2
    t = min(max((y - top) / (2 * ARROW_RADIUS + ARROW_WIDTH), 0.0), 1.0)
    return tuple(round(l + (b - l) * t) for l, b in zip(RUBY_LIGHT, RUBY))


def sample_colour(x, y):
    """The opaque colour at one sample point, or None outside the square."""
    distance = rounded_square_distance(x, y)
    if distance > 0.0:
        return None
    if inside_arrow(x, y):
        return arrow_colour(y)
    if inside_fold(x, y):
        return FOLD
    if inside_page(x, y) and not inside_arrow_backdrop(x, y):
        return TEXT_LINE if inside_text_line(x, y) else PAGE
    if distance > -EDGE_WIDTH:
        return EDGE
    if distance > -EDGE_WIDTH - HIGHLIGHT_WIDTH:
        return HIGHLIGHT
    return FILL


def render_image(size):
    """Rows of (r, g, b, a) pixels, top row first, anti-aliased by supersampling."""
    offsets = [(i + 0.5) / SUPERSAMPLE for i in range(SUPERSAMPLE)]
    samples = SUPERSAMPLE * SUPERSAMPLE
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            covered, r, g, b = 0, 0, 0, 0
            for oy in offsets:
                for ox in offsets:
                    colour = sample_colour((px + ox) / size, (py + oy) / size)
                    if colour is not None:
                        covered += 1
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
            if covered == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(r / covered), round(g / covered), round(b / covered),
                            round(255 * covered / samples)))
        rows.append(row)
    return rows


def png_bytes(rows):
    """An RGBA PNG (colour type 6, 8 bits) with one IDAT and filter 0 on every row."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


ICON_DIB_SIZES = (16, 20, 24, 32, 40, 48, 64)
LOGO_SIZE, LARGE_SIZE = 64, 256  # the large logo is also the icon's PNG entry


def dib_bytes(rows):
    """A 32-bit BGRA icon DIB, bottom row first, with an all-zero AND mask."""
    height, width = len(rows), len(rows[0])
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask_stride = (width + 31) // 32 * 4
    mask = bytes(mask_stride * height)
    dib_header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0,
                             len(pixels) + len(mask), 0, 0, 0, 0)
    return dib_header + pixels + mask


def ico_bytes(images):
    """An icon file of (size, image bytes) pairs, in the order given.

    A directory entry's width and height are one byte each, 0 meaning 256."""
    icon_dir = struct.pack("<HHH", 0, 1, len(images))
    offset = len(icon_dir) + 16 * len(images)
    entries, data = b"", b""
    for size, image in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32,
                               len(image), offset)
        offset += len(image)
        data += image
    return icon_dir + entries + data


def write_images(folder):
    large = png_bytes(render_image(LARGE_SIZE))
    icon = [(size, dib_bytes(render_image(size))) for size in ICON_DIB_SIZES]
    with open(os.path.join(folder, "mainicon.ico"), "wb") as f:
        f.write(ico_bytes(icon + [(LARGE_SIZE, large)]))
    with open(os.path.join(folder, "logo.png"), "wb") as f:
        f.write(png_bytes(render_image(LOGO_SIZE)))
    with open(os.path.join(folder, "logo_large.png"), "wb") as f:
        f.write(large)


if __name__ == "__main__":
    write_images(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
