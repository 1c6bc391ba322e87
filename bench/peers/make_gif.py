"""Writes the benchmark's animation: a 320x240 window sliding over a still
image, so every one of its frames differs from the last nearly everywhere,
as a screen recording's would. The same input gives the same file.

    make_gif.py BACKGROUND.png FRAMES OUT.gif
"""

import sys

from PIL import Image

WIDTH, HEIGHT = 320, 240

background_path, count, target = sys.argv[1], int(sys.argv[2]), sys.argv[3]
with Image.open(background_path) as loaded:
    background = loaded.convert("RGB")
palette = background.quantize(256, dither=Image.Dither.NONE)
frames = []
for f in range(count):
    x = f % (background.width - WIDTH)
    y = (f // 2) % (background.height - HEIGHT)
    window = background.crop((x, y, x + WIDTH, y + HEIGHT))
    frames.append(window.quantize(palette=palette, dither=Image.Dither.NONE))
frames[0].save(target, save_all=True, append_images=frames[1:], duration=100, loop=0, optimize=False)
