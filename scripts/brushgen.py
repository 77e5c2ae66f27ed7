#!/usr/bin/env python3
"""Makes the shipped spray brushes: 64 x 64 grey-level BMP pictures and Brushes.ini.

A brush is dark where it paints and white where it leaves the picture alone; the spray
keeps (grey / 255) of the old colour, so black paints fully. Every shape is a function
of the cell position; the noisy ones use a fixed-seed generator, so running this again
gives the same files byte for byte.

    python3 scripts/brushgen.py [OUTPUT_FOLDER]

OUTPUT_FOLDER defaults to resources/ beside this repository's scripts/ folder; the pictures
go into its Brushes/ folder and the list into its Brushes.ini. To add a brush, write a
function returning an ink amount 0..1 for a cell and add it to BRUSHES (at most 16 are
read by the program).
"""

import math
import os
import struct
import sys

SIDE = 64
CENTRE = (SIDE - 1) / 2.0


class Random:
    """A small linear congruential generator, the same on every Python."""

    def __init__(self, seed):
        # Mixed first, so that neighbouring seeds start far apart.
        h = seed & 0xFFFFFFFF
        h ^= h >> 16
        h = (h * 0x85EBCA6B) & 0xFFFFFFFF
        h ^= h >> 13
        h = (h * 0xC2B2AE35) & 0xFFFFFFFF
        h ^= h >> 16
        self.state = h

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0


def clamp(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def smoothstep(edge0, edge1, v):
    t = clamp((v - edge0) / (edge1 - edge0))
    return t * t * (3 - 2 * t)


def polar(x, y):
    dx, dy = x - CENTRE, y - CENTRE
    return math.hypot(dx, dy), math.atan2(dy, dx)


def grid_of(ink):
    return [[clamp(ink(x, y)) for x in range(SIDE)] for y in range(SIDE)]


def scatter(seed, count, radius_of, size_of, spread):
    """Ink of round dots placed at random within spread of the centre."""
    rng = Random(seed)
    dots = []
    for _ in range(count):
        r = spread * math.sqrt(rng.next())
        a = 2 * math.pi * rng.next()
        dots.append((CENTRE + r * math.cos(a), CENTRE + r * math.sin(a), size_of(rng, r), radius_of(rng)))
    ink = [[0.0] * SIDE for _ in range(SIDE)]
    for cx, cy, size, strength in dots:
        for y in range(max(0, int(cy - size - 2)), min(SIDE, int(cy + size + 3))):
            for x in range(max(0, int(cx - size - 2)), min(SIDE, int(cx + size + 3))):
                d = math.hypot(x - cx, y - cy)
                ink[y][x] = max(ink[y][x], strength * (1 - smoothstep(size - 0.7, size + 0.7, d)))
    return ink


# Each brush: its file name and a function (x, y) -> ink 0..1, or a ready grid.

def soft_round(x, y):
    r, _ = polar(x, y)
    return math.exp(-(r / 14.0) ** 2)


def hard_round(x, y):
    r, _ = polar(x, y)
    return 1 - smoothstep(27.0, 29.0, r)


def small_dot(x, y):
    r, _ = polar(x, y)
    return 1 - smoothstep(9.0, 11.0, r)


def ring(x, y):
    r, _ = polar(x, y)
    return 1 - smoothstep(2.0, 3.5, abs(r - 22.0))


def soft_square(x, y):
    d = max(abs(x - CENTRE), abs(y - CENTRE))
    return 1 - smoothstep(20.0, 30.0, d)


def star(x, y):
    # A five-pointed star, its cells sampled 4 x 4 times for smooth edges.
    corners = []
    for k in range(10):
        radius = 30.0 if k % 2 == 0 else 12.0
        angle = -math.pi / 2 + k * math.pi / 5
        corners.append((CENTRE + radius * math.cos(angle), CENTRE + radius * math.sin(angle)))
    hits = 0
    for sy in range(4):
        for sx in range(4):
            if inside(corners, x - 0.375 + sx * 0.25, y - 0.375 + sy * 0.25):
                hits += 1
    return hits / 16.0


def inside(polygon, px, py):
    """Even-odd rule: does the point lie inside the polygon?"""
    result = False
    j = len(polygon) - 1
    for i in range(len(polygon)):
        xi, yi = polygon[i]
        xj, yj = polygon[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def sparkle(x, y):
    dx, dy = abs(x - CENTRE), abs(y - CENTRE)
    rays = math.exp(-dx / 1.6) * (1 - smoothstep(18, 31, dy)) + math.exp(-dy / 1.6) * (1 - smoothstep(18, 31, dx))
    r, _ = polar(x, y)
    return rays + 0.8 * math.exp(-(r / 5.0) ** 2)


def leaf(x, y):
    # A pointed oval leaning at 45 degrees, with a pale midrib.
    u = ((x - CENTRE) + (y - CENTRE)) / math.sqrt(2)
    v = ((x - CENTRE) - (y - CENTRE)) / math.sqrt(2)
    if abs(u) >= 29:
        return 0.0
    half_width = 13 * (1 - (u / 29.0) ** 2)
    body = 1 - smoothstep(half_width - 1.0, half_width + 1.0, abs(v))
    rib = 0.55 * math.exp(-(v / 0.9) ** 2) * (1 - smoothstep(20, 29, abs(u)))
    return body * (1 - rib)


def hatch(x, y):
    r, _ = polar(x, y)
    stripes = 0.5 + 0.5 * math.cos(2 * math.pi * (x + y) / 6.0)
    return smoothstep(0.35, 0.65, stripes) * (1 - smoothstep(26.0, 30.0, r))


def cross_hatch(x, y):
    r, _ = polar(x, y)
    a = 0.5 + 0.5 * math.cos(2 * math.pi * (x + y) / 7.0)
    b = 0.5 + 0.5 * math.cos(2 * math.pi * (x - y) / 7.0)
    lines = max(smoothstep(0.6, 0.85, a), smoothstep(0.6, 0.85, b))
    return lines * (1 - smoothstep(25.0, 30.0, r))


def bristles(x, y):
    # Streaks across the brush, each bristle its own darkness and length, ragged at the ends.
    band = int(y // 2)
    rng = Random(band + 7)
    darkness = 0.4 + 0.6 * rng.next()
    left = 4 + 10 * rng.next()
    right = SIDE - 5 - 10 * rng.next()
    body = smoothstep(left, left + 3, x) * (1 - smoothstep(right - 3, right, x))
    edge = 1 - smoothstep(24.0, 29.0, abs(y - CENTRE))
    gap = 0.3 if y % 2 == 1 and rng.next() < 0.5 else 1.0
    return darkness * body * edge * gap


def sponge():
    # A round dab full of holes, like a sea sponge pressed on the wall.
    rng = Random(31)
    holes = [(4 + 56 * rng.next(), 4 + 56 * rng.next(), 1.2 + 2.8 * rng.next()) for _ in range(70)]
    ink = [[0.0] * SIDE for _ in range(SIDE)]
    for y in range(SIDE):
        for x in range(SIDE):
            r, _ = polar(x, y)
            cover = 1 - smoothstep(24.0, 30.0, r)
            for hx, hy, size in holes:
                d = math.hypot(x - hx, y - hy)
                if d < size + 1:
                    cover *= smoothstep(size - 1, size + 1, d)
            ink[y][x] = cover
    return ink


BRUSHES = [
    ("soft_round.bmp", soft_round),
    ("hard_round.bmp", hard_round),
    ("speckle.bmp", scatter(1, 140, lambda rng: 0.6 + 0.4 * rng.next(), lambda rng, r: 0.6 + 1.2 * rng.next(), 29)),
    ("splatter.bmp", scatter(5, 26, lambda rng: 1.0, lambda rng, r: (5.5 - r / 7.0) * rng.next() + 0.8, 30)),
    ("mist.bmp", scatter(3, 420, lambda rng: 0.25 + 0.45 * rng.next(), lambda rng, r: 0.5 + 0.4 * rng.next(), 30)),
    ("star.bmp", star),
    ("sparkle.bmp", sparkle),
    ("leaf.bmp", leaf),
    ("hatch.bmp", hatch),
    ("cross_hatch.bmp", cross_hatch),
    ("chalk.bmp", None),  # made below: needs the noise of its neighbours
    ("bristles.bmp", bristles),
    ("sponge.bmp", sponge()),
    ("ring.bmp", ring),
    ("soft_square.bmp", soft_square),
    ("small_dot.bmp", small_dot),
]


def chalk():
    # A rough-edged round whose inside is broken up like chalk on a rough wall.
    rng = Random(23)
    noise = [[rng.next() for _ in range(SIDE)] for _ in range(SIDE)]
    ink = [[0.0] * SIDE for _ in range(SIDE)]
    for y in range(SIDE):
        for x in range(SIDE):
            r, _ = polar(x, y)
            rough = 25 + 4 * noise[y][(x * 7) % SIDE]
            coverage = 1 - smoothstep(rough - 2, rough, r)
            grain = smoothstep(0.25, 0.55, noise[y][x])
            ink[y][x] = coverage * (0.35 + 0.65 * grain)
    return ink


def write_bmp(path, ink):
    """An 8-bit grey BMP; ink 1 is black. Rows are stored bottom-up."""
    palette = b"".join(struct.pack("<BBBB", g, g, g, 0) for g in range(256))
    pixels = b""
    for y in reversed(range(SIDE)):
        pixels += bytes(int(round(255 * (1 - ink[y][x]))) for x in range(SIDE))
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, SIDE, SIDE, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
    with open(path, "wb") as f:
        f.write(header + info + palette + pixels)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources")
    folder = os.path.join(out, "Brushes")
    os.makedirs(folder, exist_ok=True)
    lines = []
    for name, shape in BRUSHES:
        if name == "chalk.bmp":
            ink = chalk()
        elif callable(shape):
            ink = grid_of(shape)
        else:
            ink = [[clamp(v) for v in row] for row in shape]
        write_bmp(os.path.join(folder, name), ink)
        lines.append('"/%s"' % name)
    with open(os.path.join(out, "Brushes.ini"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))
    print("wrote %d brushes to %s" % (len(BRUSHES), folder))


if __name__ == "__main__":
    main()
