#!/usr/bin/python3
"""Makes the diary's sounds, pictures and icon from nothing but arithmetic.

The outputs are committed, so the build never runs this. After changing it, regenerate with
    /usr/bin/python3 assets/generate_assets.py
from the repository root (or anywhere: paths are relative to this file). Only the standard library is
used, and a fixed random seed keeps the output byte-for-byte the same on every run.
"""

import math
import random
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent


# ---------------------------------------------------------------- sounds

def wave_image(rate, channels, bits, frames):
    """A RIFF WAVE file image of plain PCM from a list of frames (each a tuple of floats in -1..1)."""
    peak = (1 << (bits - 1)) - 1
    data = bytearray()
    for frame in frames:
        for value in frame:
            level = round(max(-1.0, min(1.0, value)) * peak)
            data += bytes([level + 128]) if bits == 8 else struct.pack("<h", level)
    align = channels * bits // 8
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * align, align, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def bell(t, freq, attack, decay):
    """A soft struck note: a short rise to avoid a click, then an exponential fall, with a quiet octave."""
    if t < 0:
        return 0.0
    envelope = min(1.0, t / attack) * math.exp(-t / decay)
    return envelope * (math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(4 * math.pi * freq * t)) / 1.25


def tail_fade(i, count, rate, seconds=0.02):
    """Brings the very end to silence so the last sample meets the output's rest level."""
    left = (count - 1 - i) / rate
    return min(1.0, left / seconds)


def notes(rate, count, parts, gain):
    """Mono samples summing notes given as (start, freq, decay), faded out at the end."""
    out = []
    for i in range(count):
        t = i / rate
        value = sum(bell(t - start, freq, 0.004, decay) for start, freq, decay in parts)
        out.append(gain * value * tail_fade(i, count, rate))
    return out


def year_sound():
    # 22050 Hz, stereo, 16 bits: 24,000 bytes = 6,000 frames. A rising fourth, G5 then C6,
    # the second note a little to the right.
    rate, frames = 22050, 24000 // 4
    low = notes(rate, frames, [(0.0, 783.99, 0.06)], 0.45)
    high = notes(rate, frames, [(0.09, 1046.50, 0.07)], 0.45)
    return wave_image(rate, 2, 16, [(a + 0.7 * b, 0.7 * a + b) for a, b in zip(low, high)])


def click_sound():
    # 11025 Hz, mono, 8 bits: 5,480 bytes. A soft wooden tick at the start; the rest is quiet.
    rate, count = 11025, 5480
    samples = []
    for i in range(count):
        t = i / rate
        tick = min(1.0, t / 0.0015) * math.exp(-t / 0.012)
        body = math.sin(2 * math.pi * 1400 * t) + 0.5 * math.sin(2 * math.pi * 2300 * t)
        samples.append(0.5 * tick * body / 1.5 * tail_fade(i, count, rate))
    return wave_image(rate, 1, 8, [(s,) for s in samples])


def reminder_sound():
    # 22050 Hz, mono, 8 bits: 27,558 bytes, 1.25 s. Three rising notes, C6 E6 G6, ringing out together.
    rate, count = 22050, 27558
    parts = [(0.0, 1046.50, 0.30), (0.28, 1318.51, 0.30), (0.56, 1567.98, 0.35)]
    return wave_image(rate, 1, 8, [(s,) for s in notes(rate, count, parts, 0.5)])


# ---------------------------------------------------------------- pictures

def picture_24(width, height, pixel):
    """A plain picture of 24-bit colour; pixel(x, y) gives (r, g, b) with y counted from the top."""
    rows = [bytes(v for x in range(width) for v in pixel(x, y)) for y in range(height)]
    return picture_file(width, height, 24, [], rows)


def picture_8(width, height, palette, index):
    """A plain picture of 8-bit colour; index(x, y) gives the palette entry with y counted from the top.
    The rows are made from the foot up, as the index may draw on a random sequence."""
    rows = {y: bytes(index(x, y) for x in range(width)) for y in reversed(range(height))}
    return picture_file(width, height, 8, [(r, g, b, 255) for r, g, b in palette], [rows[y] for y in range(height)])


def picture_file(width, height, bits, palette, rows):
    """The program's own picture format, read without any decoder (src/widgets/picture.h): "DTPX", the
    width and height and the bits per pixel, the number of palette entries and the entries (b, g, r, a),
    then the rows from the top, with no padding, each pixel r, g, b or a palette index."""
    header = b"DTPX" + struct.pack("<HHBBH", width, height, bits, 0, len(palette))
    return header + b"".join(bytes([b, g, r, a]) for r, g, b, a in palette) + b"".join(rows)


def clamp(v):
    return max(0, min(255, round(v)))


def mix(a, b, f):
    return tuple(x + (y - x) * f for x, y in zip(a, b))


def calendar_background():
    # A pale morning sky: a little deeper at the top, almost white at the foot, with faint drifting
    # cloud and a fine grain so the stretched picture does not band. Kept light so the day numbers
    # read on it.
    rng = random.Random(1943)
    top, foot = (176, 204, 234), (236, 242, 248)
    grain = [[rng.uniform(-2.5, 2.5) for _ in range(142)] for _ in range(91)]

    def pixel(x, y):
        f = y / 90
        base = mix(top, foot, f * f * (3 - 2 * f))
        cloud = (math.sin(x / 13.0 + math.sin(y / 9.0)) + math.sin(x / 7.0 - y / 11.0 + 1.3)) / 2
        cloud = max(0.0, cloud) ** 2 * 0.35
        lit = mix(base, (250, 251, 253), cloud)
        return tuple(clamp(c + grain[y][x]) for c in lit)

    return picture_24(142, 91, pixel)


def title_texture():
    # Burnished copper into gold, brushed along the letters' run, with grain.
    rng = random.Random(15)
    stops = [(0.0, (92, 44, 16)), (0.35, (176, 102, 46)), (0.7, (224, 172, 72)), (1.0, (255, 236, 160))]

    def ramp(f):
        for (f0, c0), (f1, c1) in zip(stops, stops[1:]):
            if f <= f1:
                return tuple(clamp(v) for v in mix(c0, c1, (f - f0) / (f1 - f0)))
        return stops[-1][1]

    palette = [ramp(i / 255) for i in range(256)]
    streaks = [rng.uniform(-0.08, 0.08) for _ in range(60)]

    def index(x, y):
        sheen = 0.5 + 0.4 * math.sin((y / 59) * math.pi * 1.3 + 0.6) + 0.1 * math.sin(x / 9.0)
        return clamp((sheen + streaks[y] + rng.uniform(-0.05, 0.05)) * 255)

    return picture_8(80, 60, palette, index)


# ---------------------------------------------------------------- icon

ICON_SIZES = (16, 48, 64, 128, 256)

ICON_PALETTE = [
    (0, 0, 0),  # 0 transparent
    (0, 0, 0),  # 1 outline
    (255, 255, 255),  # 2 page
    (0, 0, 128),  # 3 navy header
    (210, 30, 30),  # 4 red: Sundays and today
    (192, 192, 192),  # 5 silver rings
    (128, 128, 128),  # 6 shadow
    (60, 80, 160),  # 7 day dots
    (230, 236, 246),  # 8 page shading
    (96, 96, 96),  # 9 ring shade
    (255, 255, 255),  # 10..15 unused
    (255, 255, 255),
    (255, 255, 255),
    (255, 255, 255),
    (255, 255, 255),
    (255, 255, 255),
]


def icon_shapes():
    """A calendar page with a navy header, two rings, five weeks of day dots and today in red: filled
    squares in a 32-unit square, painted in order, each as (left, top, right, bottom, colour) in whole
    pixels of the 32-pixel icon, both edges included."""
    shapes = [
        (4, 6, 29, 30, 6),  # shadow, one pixel down and right
        (2, 4, 28, 29, 1),  # outline
        (3, 5, 27, 28, 2),  # page
        (3, 27, 27, 28, 8),  # a touch of shading at the foot
        (3, 5, 27, 10, 3),  # header
    ]
    for ring in (8, 21):
        shapes += [(ring, 1, ring + 2, 7, 1), (ring + 1, 2, ring + 1, 6, 5), (ring + 1, 6, ring + 1, 6, 9)]
    for week in range(5):
        for day in range(7):
            x, y = 5 + day * 3 + (day > 3), 12 + week * 3
            colour = 4 if day == 0 else 7
            if (week, day) == (2, 4):
                shapes.append((x - 1, y - 1, x + 2, y + 2, 4))
                continue
            if week == 4 and day > 3:
                continue
            shapes.append((x, y, x + 1, y + 1, colour))
    return shapes


def icon_pixels():
    """The 32-pixel icon as palette indices, one row after another."""
    px = [[0] * 32 for _ in range(32)]
    for x0, y0, x1, y1, c in icon_shapes():
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                px[y][x] = c
    return px


def icon_svg():
    rects = "".join(
        f'<rect x="{x0}" y="{y0}" width="{x1 + 1 - x0}" height="{y1 + 1 - y0}" fill="#{r:02x}{g:02x}{b:02x}"/>'
        for x0, y0, x1, y1, c in icon_shapes() for r, g, b in [ICON_PALETTE[c]])
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32" '
            f'shape-rendering="crispEdges">{rects}</svg>\n').encode()


def icon_rgba(size):
    """The icon drawn afresh at size pixels: each pixel takes each square by the share of it that the
    square covers, so edges stay sharp where they fall on pixel borders and are smoothed where not."""
    scale = size / 32
    px = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]
    for x0, y0, x1, y1, c in icon_shapes():
        left, top, right, bottom = x0 * scale, y0 * scale, (x1 + 1) * scale, (y1 + 1) * scale
        colour = ICON_PALETTE[c]
        for y in range(int(top), min(size, math.ceil(bottom))):
            cover_y = min(bottom, y + 1) - max(top, y)
            for x in range(int(left), min(size, math.ceil(right))):
                a = cover_y * (min(right, x + 1) - max(left, x))
                r, g, b, alpha = px[y][x]
                out = a + alpha * (1 - a)
                blend = [(colour[k] * a + v * alpha * (1 - a)) / out for k, v in enumerate((r, g, b))]
                px[y][x] = (*blend, out)
    raw = b"".join(b"\0" + bytes(clamp(v) for r, g, b, a in row for v in (r, g, b, a * 255)) for row in px)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", zlib.compress(raw, 9))
            + png_chunk(b"IEND", b""))


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def icon_png(px):
    # 4-bit palette PNG; entry 0 is fully transparent.
    raw = b"".join(b"\0" + bytes((row[x] << 4) | row[x + 1] for x in range(0, 32, 2)) for row in px)
    header = struct.pack(">IIBBBBB", 32, 32, 4, 3, 0, 0, 0)
    plte = b"".join(bytes(c) for c in ICON_PALETTE)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"PLTE", plte)
            + png_chunk(b"tRNS", b"\0") + png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


def icon_picture(px):
    # The window's own copy, 16 colours; entry 0 is fully transparent.
    palette = [(r, g, b, 0 if i == 0 else 255) for i, (r, g, b) in enumerate(ICON_PALETTE)]
    return picture_file(32, 32, 8, palette, [bytes(row) for row in px])


def icon_ico(px):
    # One 32 x 32, 16-colour image: a 4-bit bitmap of doubled height followed by its 1-bit transparency mask.
    xor = b"".join(bytes((row[x] << 4) | row[x + 1] for x in range(0, 32, 2)) for row in reversed(px))
    mask = b"".join(
        bytes(sum(0x80 >> b for b in range(8) if row[byte * 8 + b] == 0) for byte in range(4))
        for row in reversed(px))
    info = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    table = b"".join(bytes([b, g, r, 0]) for r, g, b in ICON_PALETTE)
    image = info + table + xor + mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 32, 32, 16, 0, 1, 4, len(image), 22) + image


def main():
    outputs = {
        "sounds/year.wav": year_sound(),
        "sounds/click.wav": click_sound(),
        "sounds/reminder.wav": reminder_sound(),
        "pictures/calendar_background.picture": calendar_background(),
        "pictures/title_texture.picture": title_texture(),
        "icons/dovetide.picture": icon_picture(icon_pixels()),
        "icons/dovetide.png": icon_png(icon_pixels()),
        "dovetide.ico": icon_ico(icon_pixels()),
        "icons/dovetide.svg": icon_svg(),
    }
    # The desktop's other sizes, so menus and dense screens never scale the 32-pixel picture.
    for size in ICON_SIZES:
        outputs[f"icons/dovetide-{size}.png"] = icon_rgba(size)
    for name, data in outputs.items():
        path = HERE / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
