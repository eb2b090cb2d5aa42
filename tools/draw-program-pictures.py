#!/usr/bin/env python3
"""Draws the pictures of the button prompt and of the result pictures window
into resources/pictures/, from simple shapes. Run it again after a change:
    python3 tools/draw-program-pictures.py
Only the standard library is used: the PNG files are written by hand."""

import os
import struct
import zlib

WHITE = (255, 255, 255)
SKIN = (236, 196, 160)
SKIN_EDGE = (176, 128, 96)
GREY = (150, 150, 150)
DARK = (70, 70, 70)
SOLE = (90, 90, 96)
BUTTON = (220, 40, 40)
OK_COLOUR = (0, 170, 0)
LOW_COLOUR = (0, 90, 230)
HIGH_COLOUR = (230, 0, 0)

# A 5 by 7 dot font for the few letters the pictures carry.
LETTERS = {
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
}


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.rows = [[WHITE] * width for _ in range(height)]

    def dot(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def rect(self, left, top, width, height, colour):
        for y in range(top, top + height):
            for x in range(left, left + width):
                self.dot(x, y, colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        for y in range(int(cy - ry), int(cy + ry) + 1):
            for x in range(int(cx - rx), int(cx + rx) + 1):
                if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                    self.dot(x, y, colour)

    def polygon(self, points, colour):
        """Fills a polygon by the even-odd rule, one scan line at a time."""
        top = int(min(y for _, y in points))
        bottom = int(max(y for _, y in points))
        for y in range(top, bottom + 1):
            scan = y + 0.5
            crossings = []
            for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
                if (y1 <= scan < y2) or (y2 <= scan < y1):
                    crossings.append(x1 + (scan - y1) * (x2 - x1) / (y2 - y1))
            crossings.sort()
            for start, end in zip(crossings[0::2], crossings[1::2]):
                for x in range(int(round(start)), int(round(end))):
                    self.dot(x, y, colour)

    def text(self, left, top, word, colour, scale):
        for letter in word:
            for row, bits in enumerate(LETTERS[letter]):
                for column, bit in enumerate(bits):
                    if bit == "1":
                        self.rect(left + column * scale, top + row * scale, scale, scale, colour)
            left += 6 * scale

    def mirrored(self):
        flipped = Canvas(self.width, self.height)
        flipped.rows = [list(reversed(row)) for row in self.rows]
        return flipped

    def save(self, path):
        raw = b"".join(b"\x00" + bytes(channel for pixel in row for channel in pixel) for row in self.rows)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as png:
            png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                      + chunk(b"IEND", b""))


def press_frame(frame):
    """The tester with its button, a finger coming down onto it; frame 4 presses it home."""
    canvas = Canvas(160, 96)
    canvas.rect(20, 56, 120, 36, GREY)
    canvas.rect(20, 56, 120, 4, DARK)
    depth = min(frame, 4)
    canvas.rect(66, 46 + depth * 2, 28, 12 - depth * 2, BUTTON)
    finger_bottom = 20 + depth * 7
    canvas.rect(70, 0, 20, finger_bottom - 6, SKIN)
    canvas.ellipse(80, finger_bottom - 6, 10, 7, SKIN)
    canvas.rect(69, 0, 1, finger_bottom - 6, SKIN_EDGE)
    canvas.rect(90, 0, 1, finger_bottom - 6, SKIN_EDGE)
    if frame == 4:
        canvas.ellipse(124, 74, 6, 6, OK_COLOUR)
    return canvas


def wrist(word, colour):
    """A forearm and hand with the wrist strap round the wrist."""
    canvas = Canvas(160, 176)
    canvas.polygon([(46, 176), (62, 70), (98, 70), (114, 176)], SKIN)
    canvas.ellipse(80, 52, 26, 30, SKIN)
    for finger in range(4):
        canvas.rect(58 + finger * 12, 4, 9, 34, SKIN)
        canvas.ellipse(62 + finger * 12, 5, 5, 4, SKIN)
    canvas.polygon([(52, 66), (36, 40), (42, 34), (62, 54)], SKIN)
    canvas.polygon([(56, 84), (104, 84), (106, 100), (54, 100)], colour)
    canvas.rect(100, 100, 4, 30, DARK)
    canvas.text(80 - 3 * 3 * len(word) + 1, 142, word, colour, 3)
    return canvas


def left_foot(word, colour):
    """The sole of a left shoe seen from above, with the heel strap."""
    canvas = Canvas(80, 136)
    canvas.ellipse(42, 34, 26, 32, SOLE)
    canvas.polygon([(18, 40), (66, 40), (58, 96), (22, 96)], SOLE)
    canvas.ellipse(40, 96, 19, 18, SOLE)
    canvas.rect(17, 78, 46, 12, colour)
    canvas.text(40 - 2 * 3 * len(word) + 1, 120, word, colour, 2)
    return canvas


def main():
    pictures = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "resources", "pictures")
    for frame in range(5):
        press_frame(frame).save(os.path.join(pictures, "Press%d.png" % frame))
    for suffix, word, colour in (("Ok", "OK", OK_COLOUR), ("Low", "LO", LOW_COLOUR), ("High", "HI", HIGH_COLOUR)):
        wrist(word, colour).save(os.path.join(pictures, "Wrist%s.png" % suffix))
        left_foot(word, colour).save(os.path.join(pictures, "LeftFoot%s.png" % suffix))
        # The right foot is the left one mirrored; its letters are drawn again so they read.
        right = left_foot(word, colour).mirrored()
        right.rect(0, 118, 80, 18, WHITE)
        right.text(40 - 2 * 3 * len(word) + 1, 120, word, colour, 2)
        right.save(os.path.join(pictures, "RightFoot%s.png" % suffix))


if __name__ == "__main__":
    main()
