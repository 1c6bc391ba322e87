"""Pillow's best form of Quorvel's conversions, for scripts/bench-peers.sh.

    pillow_convert.py IMAGE OUT.ico   a still: one 32x32 32-bit icon
    pillow_convert.py GIF OUT.ani     every frame a 32x32 cursor, 100 ms each

Pillow writes no cursors, so a still becomes a 32x32 icon (the same bitmap
a cursor holds, without the hot spot), and an animation's frames become
Pillow's icons with their two header fields changed into a cursor's, in a
RIFF ACON file written here. Pillow's own shortcuts are used as a user
after speed would: a JPEG decoded at a reduced scale (draft), and a large
image reduced by whole blocks before its Lanczos pass (reducing_gap), which
are the engine's own two steps.
"""

import io
import struct
import sys

from PIL import Image, ImageSequence

SIDE = 32


def shrink(image):
    if image.mode not in ("RGB", "RGBA"):
        image = image.convert("RGBA")
    image = image.resize((SIDE, SIDE), Image.Resampling.LANCZOS, reducing_gap=4.0)
    return image.convert("RGBA")


def icon_bytes(image):
    out = io.BytesIO()
    image.save(out, "ICO", sizes=[(SIDE, SIDE)], bitmap_format="bmp")
    return out.getvalue()


def still(source, target):
    with Image.open(source) as image:
        if image.format == "JPEG":
            image.draft("RGB", (4 * SIDE, 4 * SIDE))
        shrink(image).save(target, "ICO", sizes=[(SIDE, SIDE)], bitmap_format="bmp")


def animation(source, target):
    frames = []
    with Image.open(source) as gif:
        for frame in ImageSequence.Iterator(gif):
            icon = bytearray(icon_bytes(shrink(frame.convert("RGBA"))))
            # An icon's type 1 becomes a cursor's 2; its planes and bit count
            # become the cursor's hot spot, in the middle.
            struct.pack_into("<H", icon, 2, 2)
            struct.pack_into("<HH", icon, 10, SIDE // 2, SIDE // 2)
            frames.append(bytes(icon))
    header = struct.pack("<9I", 36, len(frames), len(frames), 0, 0, 0, 0, 6, 1)  # 6 jiffies = 100 ms
    chunks = b"".join(b"icon" + struct.pack("<I", len(f)) + f + b"\0" * (len(f) & 1) for f in frames)
    body = b"ACON" + b"anih" + struct.pack("<I", len(header)) + header
    body += b"LIST" + struct.pack("<I", 4 + len(chunks)) + b"fram" + chunks
    with open(target, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", len(body)) + body)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: pillow_convert.py INPUT OUTPUT")
    (animation if sys.argv[2].endswith(".ani") else still)(sys.argv[1], sys.argv[2])
