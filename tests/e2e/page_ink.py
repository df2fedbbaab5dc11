#!/usr/bin/env python3
"""Where the ink of a printer driver's pages lies, in points from the paper's top left corner.

  page_ink.py pcl FILE LEFT    a LaserJet PCL job (its raster read back as the printer would
                               lay it: the raster's first column at LEFT points, the printable
                               area's left edge where the driver puts it; its rows from the
                               cursor's place from the top, in decipoints or in the job's own
                               dots)
  page_ink.py pgm FILE...      pages rendered at 72 dpi as raw PGM (Ghostscript's pgmraw)

One line a page: "WIDTH HEIGHT LEFT TOP RIGHT BOTTOM" (the paper and the box of its ink, all
in points; "-" for the box of a blank page).
"""
import sys

PCL_PAPERS = {2: (612, 792), 3: (612, 1008), 26: (595, 842), 81: (297, 684), 90: (312, 624)}


def box_text(box):
    return "-" if box is None else " ".join("%.2f" % v for v in box)


def grow(box, left, top, right, bottom):
    if box is None:
        return [left, top, right, bottom]
    return [min(box[0], left), min(box[1], top), max(box[2], right), max(box[3], bottom)]


def unpack_bits(data):
    out = bytearray()
    i = 0
    while i < len(data):
        n = data[i]
        i += 1
        if n < 128:
            out += data[i:i + n + 1]
            i += n + 1
        elif n > 128:
            out += bytes([data[i]]) * (257 - n)
            i += 1
    return bytes(out)


def pcl_pages(data, left):
    pages, paper, res, mode, y0, row, box = [], None, 300, 0, 0.0, 0, None
    unit = 300  # the cursor's dots to the inch (&u), for *p moves
    i = 0
    while i < len(data):
        b = data[i]
        if b == 0x0C:  # form feed: the page is done
            pages.append((paper, box))
            box, row = None, 0
            i += 1
            continue
        if b != 0x1B or i + 2 >= len(data):
            i += 1
            continue
        group = data[i + 1:i + 3]
        j = i + 3
        while True:
            start = j
            while j < len(data) and (chr(data[j]).isdigit() or data[j] in b"+-."):
                j += 1
            value = float(data[start:j] or b"0")
            letter = chr(data[j])
            j += 1
            if group == b"*b" and letter in "Ww":
                row_data = data[j:j + int(value)]
                j += int(value)
                if mode == 2:
                    row_data = unpack_bits(row_data)
                inked = [k for k, v in enumerate(row_data) if v]
                if inked:
                    first = inked[0] * 8 + 8 - len(bin(row_data[inked[0]])) + 2
                    last_byte = row_data[inked[-1]]
                    trailing = (last_byte & -last_byte).bit_length() - 1
                    last = inked[-1] * 8 + 8 - trailing
                    box = grow(box, left + first * 72 / res, y0 + row * 72 / res,
                               left + last * 72 / res, y0 + (row + 1) * 72 / res)
                row += 1
            elif group == b"*b" and letter in "Yy":
                row += int(value)
            elif group == b"*b" and letter in "Mm":
                mode = int(value)
            elif group == b"*t" and letter in "Rr":
                res = int(value)
            elif group == b"&l" and letter in "Aa":
                paper = PCL_PAPERS.get(int(value))
            elif group == b"&a" and letter in "Vv":
                y0, row = value / 10, 0
            elif group == b"*p" and letter in "Yy":
                y0, row = value * 72 / unit, 0
            elif group == b"&u" and letter in "Dd":
                unit = int(value)
            if letter.isupper():
                break
        i = j
    return pages


def pgm_page(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:]
    box = None
    for y in range(height):
        line = pixels[y * width:(y + 1) * width]
        dark = [x for x in range(width) if line[x] < 128] if min(line) < 128 else []
        if dark:
            box = grow(box, dark[0], y, dark[-1] + 1, y + 1)
    return (width, height), box


def main():
    if sys.argv[1] == "pcl":
        with open(sys.argv[2], "rb") as f:
            pages = pcl_pages(f.read(), float(sys.argv[3]))
    else:
        pages = [pgm_page(path) for path in sys.argv[2:]]
    for paper, box in pages:
        size = "- -" if paper is None else "%d %d" % paper
        print(size, box_text(box))


main()
