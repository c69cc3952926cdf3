#!/usr/bin/env python3
"""Writes the picture fixtures of this folder (run once; the files are committed).
drawing.wmf: a placeable metafile 2 x 1 inch, blue on the left half, red on the right.
exif_rotated.jpg: 40 x 20 pixels stored (red left, blue right) with EXIF orientation 6, so it
is shown 20 x 40, red on top. corrupt.jpg: a JPEG start followed by noise. small_red.gif:
40 x 30 red (Qt writes no GIF). Needs ImageMagick."""
import random
import struct
import subprocess


def record(function, *words):
    return struct.pack('<IH', 3 + len(words), function) + struct.pack('<%dh' % len(words), *words)


def colour(rgb):  # 0x00BBGGRR as two words
    return rgb & 0xFFFF, rgb >> 16


def metafile():
    records = b''.join([
        record(0x020B, 0, 0),                      # SetWindowOrg y, x
        record(0x020C, 1000, 2000),                # SetWindowExt height, width
        record(0x02FA, 5, 0, 0, 0, 0),             # CreatePenIndirect: null pen -> object 0
        record(0x012D, 0),                         # SelectObject 0
        record(0x02FC, 0, *colour(0xFF0000), 0),   # CreateBrushIndirect solid blue -> 1
        record(0x012D, 1),
        record(0x041B, 1000, 1000, 0, 0),          # Rectangle bottom, right, top, left
        record(0x01F0, 1),                         # DeleteObject 1
        record(0x02FC, 0, *colour(0x0000FF), 0),   # solid red -> object 1
        record(0x012D, 1),
        record(0x041B, 1000, 2000, 0, 1000),
        record(0x0000),                            # EOF
    ])
    header = struct.pack('<HHHIHIH', 1, 9, 0x0300, (18 + len(records)) // 2, 2, 8, 0)
    placeable = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, 2000, 1000, 1000, 0)
    checksum = 0
    for (word,) in struct.iter_unpack('<H', placeable):
        checksum ^= word
    return placeable + struct.pack('<H', checksum) + header + records


def jpeg(*arguments):
    return subprocess.run(['convert', *arguments, 'jpeg:-'], check=True,
                          capture_output=True).stdout


def rotated_photo():
    plain = jpeg('-size', '40x20', 'xc:red', '-fill', 'blue', '-draw', 'rectangle 20,0 39,19',
                 '-quality', '90', '-strip')
    tiff = b'MM\x00\x2a' + struct.pack('>IH', 8, 1) + struct.pack('>HHIHH', 0x0112, 3, 1, 6, 0)
    payload = b'Exif\x00\x00' + tiff + struct.pack('>I', 0)
    return plain[:2] + b'\xff\xe1' + struct.pack('>H', len(payload) + 2) + payload + plain[2:]


def corrupt_photo():
    random.seed(3)
    start = jpeg('-size', '64x48', 'plasma:fractal', '-quality', '85')[:20]
    return start + bytes(random.randrange(256) for _ in range(600))


open('drawing.wmf', 'wb').write(metafile())
open('exif_rotated.jpg', 'wb').write(rotated_photo())
open('corrupt.jpg', 'wb').write(corrupt_photo())
subprocess.run(['convert', '-size', '40x30', 'xc:red', 'small_red.gif'], check=True)
