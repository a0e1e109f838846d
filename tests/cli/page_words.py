#!/usr/bin/python3
"""Reads the words of a printed page as `pdftotext -bbox` finds them and says what a reader of the
paper would object to: a word outside the page frame, two words over each other, a scale after
"ECHELLE" that is not one of the page's scales.

Usage: page_words.py PAGE.pdf PAGE.html   (PAGE.html: `pdftotext -bbox PAGE.pdf PAGE.html`)"""
import re
import sys
import xml.etree.ElementTree as ET
import zlib

# The frame the printed pages draw, in twips from the printable area's corner: at (300, 500),
# 10600 x 15300, its inner line 60 twips within. A point is 20 twips.
FRAME_TW = (300 + 60, 500 + 60, 300 + 10600 - 60, 500 + 15300 - 60)
SCALES = {"10", "11", "13.75", "15", "20"}
# pdftotext gives each word the height of its font's whole line (room above capitals and below
# the baseline): two lines set close, as a wrapped title-block cell is, share that room without
# their letters touching. The letters are read in the middle part of that height.
ABOVE, BELOW = 0.2, 0.2


def origin(pdf_path):
    """Where the printable area starts on the paper, in points from the top-left corner: the page
    is drawn as a printer draws it, from the corner of the area it can print, which the first
    transformation of the page's content places."""
    data = open(pdf_path, "rb").read()
    height = float(re.search(rb"/MediaBox\s*\[\s*[-\d.]+\s+[-\d.]+\s+[-\d.]+\s+([-\d.]+)", data).group(1))
    for m in re.finditer(rb"stream\r?\n", data):
        try:
            content = zlib.decompressobj().decompress(data[m.end():])
        except zlib.error:
            continue
        t = re.search(rb"([-\d.]+) 0 0 (-[-\d.]+) ([-\d.]+) ([-\d.]+) cm", content)
        if t:
            return float(t.group(3)), height - float(t.group(4))
    raise SystemExit("pas de transformation de page dans " + pdf_path)


def words(path):
    root = ET.parse(path).getroot()
    ns = {"x": "http://www.w3.org/1999/xhtml"}
    pages = root.findall(".//x:page", ns)
    for n, page in enumerate(pages, 1):
        for w in page.findall("x:word", ns):
            box = tuple(float(w.get(k)) for k in ("xMin", "yMin", "xMax", "yMax"))
            yield n, w.text or "", box


def letters(box):
    x0, y0, x1, y1 = box
    h = y1 - y0
    return x0, y0 + ABOVE * h, x1, y1 - BELOW * h


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def main(pdf_path, path):
    problems = []
    x, y = origin(pdf_path)
    frame = (x + FRAME_TW[0] / 20, y + FRAME_TW[1] / 20, x + FRAME_TW[2] / 20, y + FRAME_TW[3] / 20)
    found = list(words(path))
    if not found:
        problems.append("aucun mot sur la page")
    for i, (page, text, box) in enumerate(found):
        mine = letters(box)
        x0, y0, x1, y1 = mine
        if x0 < frame[0] or y0 < frame[1] or x1 > frame[2] or y1 > frame[3]:
            problems.append(f"page {page} : « {text} » sort du cadre ({x0:.1f}, {y0:.1f}, {x1:.1f}, {y1:.1f})")
        for other_page, other, other_box in found[:i]:
            if other_page == page and overlap(mine, letters(other_box)):
                problems.append(f"page {page} : « {text} » chevauche « {other} »")
        if text == "ECHELLE":
            scale = found[i + 1][1] if i + 1 < len(found) else ""
            if not scale.startswith("1/") or scale[2:].replace(",", ".") not in SCALES:
                problems.append(f"page {page} : l'échelle imprimée « {scale} » n'est pas une échelle de la page")
    if not any(text == "ECHELLE" for _, text, _ in found):
        problems.append("la page n'imprime pas son échelle")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
