#!/usr/bin/env python3
"""Draws the speed-button glyphs and the program icon as 24-bit BMP files.

Run from this folder (python3 make_glyphs.py); the files are embedded in the program through
glyphs.qrc. Each glyph is 16 x 16 on a fuchsia background, which the buttons treat as
transparent (the colour of the bottom-left pixel). The icon is 32 x 32.
"""
import struct

FUCHSIA = (255, 0, 255)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)
SILVER = (192, 192, 192)
RED = (220, 0, 0)
DARKRED = (128, 0, 0)
GREEN = (0, 160, 0)
DARKGREEN = (0, 100, 0)
BLUE = (0, 0, 220)
NAVY = (0, 0, 128)
CYAN = (0, 200, 220)
TEAL = (0, 128, 128)
YELLOW = (250, 220, 0)
OLIVE = (128, 128, 0)
MAGENTA = (200, 0, 200)
ORANGE = (240, 140, 0)


class Image:
    def __init__(self, size=16):
        self.size = size
        self.pixels = [[FUCHSIA] * size for _ in range(size)]

    def put(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.pixels[y][x] = colour

    def fill(self, x1, y1, x2, y2, colour):
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                self.put(x, y, colour)

    def box(self, x1, y1, x2, y2, fill, outline=BLACK):
        self.fill(x1, y1, x2, y2, fill)
        self.line(x1, y1, x2, y1, outline)
        self.line(x1, y2, x2, y2, outline)
        self.line(x1, y1, x1, y2, outline)
        self.line(x2, y1, x2, y2, outline)

    def line(self, x1, y1, x2, y2, colour, width=1):
        dx, dy = abs(x2 - x1), -abs(y2 - y1)
        sx, sy = (1 if x1 < x2 else -1), (1 if y1 < y2 else -1)
        err = dx + dy
        while True:
            for ox in range(width):
                for oy in range(width):
                    self.put(x1 + ox, y1 + oy, colour)
            if x1 == x2 and y1 == y2:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x1 += sx
            if e2 <= dx:
                err += dx
                y1 += sy

    def disc(self, cx, cy, r, fill, outline=BLACK):
        for y in range(self.size):
            for x in range(self.size):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if d <= r * r:
                    inner = d <= (r - 1) * (r - 1)
                    self.put(x, y, fill if inner else outline)

    def polygon(self, points, colour):
        for y in range(self.size):
            crossings = []
            n = len(points)
            for i in range(n):
                (x1, y1), (x2, y2) = points[i], points[(i + 1) % n]
                if (y1 <= y < y2) or (y2 <= y < y1):
                    crossings.append(x1 + (y - y1) * (x2 - x1) / (y2 - y1))
            crossings.sort()
            for a, b in zip(crossings[::2], crossings[1::2]):
                for x in range(int(round(a)), int(round(b)) + 1):
                    self.put(x, y, colour)

    def save(self, name):
        size = self.size
        row_bytes = (size * 3 + 3) // 4 * 4
        data = bytearray()
        for y in range(size - 1, -1, -1):
            row = bytearray()
            for r, g, b in self.pixels[y]:
                row += bytes((b, g, r))
            row += bytes(row_bytes - len(row))
            data += row
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(name, "wb") as out:
            out.write(header + info + data)


def glyph(name, draw, size=16):
    image = Image(size)
    draw(image)
    image.save(name)


def plus(img, x, y, colour=DARKGREEN):
    img.fill(x - 2, y, x + 2, y, colour)
    img.fill(x, y - 2, x, y + 2, colour)


def run(img):
    img.polygon([(4, 2), (13, 8), (4, 14)], GREEN)
    img.line(4, 2, 13, 8, DARKGREEN)
    img.line(4, 14, 13, 8, DARKGREEN)
    img.line(4, 2, 4, 14, DARKGREEN)


def stop(img):
    img.box(3, 3, 12, 12, RED, DARKRED)


def fragment(img):
    img.box(4, 4, 11, 11, CYAN, BLACK)


def fragments(img):
    img.box(1, 1, 7, 7, CYAN)
    img.box(8, 4, 14, 10, CYAN)
    img.box(3, 8, 9, 14, CYAN)


def auto(img):
    points = [(1, 12), (4, 6), (7, 10), (10, 3), (14, 8)]
    for (x1, y1), (x2, y2) in zip(points, points[1:]):
        img.line(x1, y1, x2, y2, BLUE)
    for x, y in points:
        img.fill(x - 1, y - 1, x + 1, y + 1, NAVY)
    img.line(0, 15, 15, 15, GREY)


def manual(img):
    img.line(1, 8, 14, 8, GREY)
    img.line(1, 9, 14, 9, WHITE)
    img.box(6, 3, 9, 13, SILVER, BLACK)
    for x in range(1, 15, 3):
        img.put(x, 14, BLACK)


def bars(img, heights):
    for i, h in enumerate(heights):
        x = 1 + i * 5
        img.box(x, 14 - h, x + 3, 14, YELLOW, OLIVE)


def same_demands(img):
    bars(img, [8, 8, 8])


def different_demands(img):
    bars(img, [4, 11, 7])


def network(img, node, link):
    img.line(3, 4, 12, 4, link, 2)
    img.line(3, 4, 8, 12, link, 2)
    img.line(12, 4, 8, 12, link, 2)
    img.disc(3, 4, 3, node)
    img.disc(12, 4, 3, node)
    img.disc(8, 12, 3, node)


def so_enabled(img):
    network(img, MAGENTA, GREEN)


def so_disabled(img):
    network(img, SILVER, GREY)


def new(img):
    img.polygon([(3, 1), (10, 1), (13, 4), (13, 14), (3, 14)], WHITE)
    img.line(3, 1, 10, 1, BLACK)
    img.line(10, 1, 13, 4, BLACK)
    img.line(13, 4, 13, 14, BLACK)
    img.line(3, 14, 13, 14, BLACK)
    img.line(3, 1, 3, 14, BLACK)
    img.line(10, 1, 10, 4, BLACK)
    img.line(10, 4, 13, 4, BLACK)


def open_(img):
    img.box(1, 5, 13, 13, YELLOW, OLIVE)
    img.box(1, 3, 6, 5, YELLOW, OLIVE)
    img.polygon([(3, 8), (15, 8), (13, 13), (1, 13)], ORANGE)


def save(img):
    img.box(1, 1, 14, 14, NAVY, BLACK)
    img.fill(4, 2, 11, 6, WHITE)
    img.fill(4, 10, 11, 14, SILVER)
    img.fill(8, 11, 9, 13, NAVY)


def print_(img):
    img.box(4, 1, 11, 6, WHITE)
    img.box(1, 6, 14, 11, SILVER)
    img.box(4, 10, 11, 14, WHITE)
    img.put(12, 8, GREEN)


def add_node(img):
    img.disc(7, 8, 6, MAGENTA)
    plus(img, 12, 3)


def add_link(img):
    img.line(3, 12, 12, 5, BLUE, 2)
    img.disc(3, 12, 3, MAGENTA)
    img.disc(11, 5, 3, MAGENTA)
    plus(img, 3, 3)


def arrow(img, mirror):
    def m(x):
        return 15 - x if mirror else x

    img.line(m(4), 6, m(10), 6, BLUE, 2)
    img.line(m(11), 7, m(12), 9, BLUE, 2)
    img.line(m(12), 10, m(10), 12, BLUE, 2)
    img.line(m(9), 12, m(6), 12, BLUE, 2)
    img.polygon([(m(1), 6), (m(5), 2), (m(5), 10)], BLUE)


def undo(img):
    arrow(img, False)


def redo(img):
    arrow(img, True)


def delete(img):
    img.line(3, 3, 12, 12, RED, 2)
    img.line(12, 3, 3, 12, RED, 2)


def about(img):
    img.disc(7, 7, 7, BLUE, NAVY)
    img.fill(7, 3, 8, 4, WHITE)
    img.fill(7, 6, 8, 11, WHITE)


def partitioning(img):
    img.box(1, 4, 6, 11, CYAN)
    img.box(9, 4, 14, 11, CYAN)
    img.line(7, 1, 7, 14, NAVY)


def migration(img):
    img.box(1, 5, 6, 10, CYAN)
    img.line(7, 7, 13, 7, NAVY, 2)
    img.polygon([(11, 3), (15, 8), (11, 12)], NAVY)


def combining(img):
    img.box(1, 1, 5, 5, CYAN)
    img.box(1, 10, 5, 14, CYAN)
    img.line(6, 3, 9, 7, NAVY)
    img.line(6, 12, 9, 8, NAVY)
    img.box(10, 4, 15, 11, CYAN)


def replication(img):
    img.box(1, 1, 9, 9, CYAN)
    img.box(6, 6, 14, 14, CYAN, TEAL)


def destruction(img):
    img.box(2, 2, 11, 11, CYAN, TEAL)
    img.line(6, 6, 14, 14, RED, 2)
    img.line(14, 6, 6, 14, RED, 2)


def icon(img):
    img.line(6, 8, 25, 8, NAVY, 2)
    img.line(6, 8, 16, 25, NAVY, 2)
    img.line(25, 8, 16, 25, NAVY, 2)
    img.disc(6, 8, 6, MAGENTA)
    img.disc(25, 8, 6, WHITE)
    img.disc(16, 24, 6, CYAN)


GLYPHS = {
    "Run.bmp": run, "Stop.bmp": stop, "Fragment.bmp": fragment, "Fragments.bmp": fragments,
    "Auto.bmp": auto, "Manual.bmp": manual, "SameDemands.bmp": same_demands,
    "DifferentDemands.bmp": different_demands, "soEnabled.bmp": so_enabled,
    "soDisabled.bmp": so_disabled, "New.bmp": new, "Open.bmp": open_, "Save.bmp": save,
    "Print.bmp": print_, "AddNode.bmp": add_node, "AddLink.bmp": add_link, "Undo.bmp": undo,
    "Redo.bmp": redo, "Delete.bmp": delete, "About.bmp": about,
    "Partitioning.bmp": partitioning, "Migration.bmp": migration, "Combining.bmp": combining,
    "Replication.bmp": replication, "Destruction.bmp": destruction,
}

if __name__ == "__main__":
    for file_name, draw in GLYPHS.items():
        glyph(file_name, draw)
    glyph("Quorlane.bmp", icon, 32)
