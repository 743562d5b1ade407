#!/usr/bin/env python3
"""Checks the printed order form in a PDF file: every text and where it stands.

Usage: check_form.py FORM.pdf BBOX.html DESIGN.txt FIRST_SECOND LAST_SECOND [PAGES]

BBOX.html is what `pdftotext -bbox` made of FORM.pdf (word boxes in points, 72 to the inch). The printer
resolution and the corner of the printable area are read from the page's device transform in the PDF
itself. DESIGN.txt tells what the form must list, in three sections:

    [details]   the four order-detail lines as printed ("CANOPY: ...", "SIZE: ...", "LINKS: ...", "LINES: ...")
    [panels]    one line per panel in table order, as printed ("1T: RED", " 1R: WHT", ...)
    [comment]   the comment lines as printed, none when the comment is empty

The layout is computed here in printer pixels, each distance truncated from inches times the resolution.
The date line, the first item, must stand at its place within the font's internal leading (the glyph box
starts a little below the character cell), and must name a minute between the two seconds given; every
other item must stand at its offset from the date line to within one pixel, since all share one font.
No two word boxes of the page may intersect. The form is the first page; the file must have PAGES pages
(1 when not given: 2 with the canopy's picture page after the form).
"""

import math
import re
import sys
import time
import zlib

NOTE_1 = "Нумерация секций, нервюр и стабилизаторов приведена в соответствии"
NOTE_2 = "с нумерацией, принятой изготовителем купола"
GROUP_HEADERS = {"1B": "BOTTOM PANELS", " 1R": "RIB COLORS", "1S": "STABILIZER COLORS", "SL": "SLIDER COLOR"}

PIXEL_TOLERANCE = 1.0
LEADING_TOLERANCE_IN = 0.05


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def device_transform(pdf_path):
    """Returns (resolution, left, top) of the page: dots per inch and the printable corner in points."""
    data = open(pdf_path, "rb").read()
    page_height = None
    box = re.search(rb"/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\]", data)
    if box:
        page_height = float(box.group(4)) - float(box.group(2))
    if page_height is None:
        fail("the PDF has no page box")
    for match in re.finditer(rb"stream\r?\n(.*?)\r?\nendstream", data, re.S):
        raw = match.group(1)
        try:
            content = zlib.decompress(raw)
        except zlib.error:
            content = raw
        cm = re.search(rb"([-\d.]+) 0 0 ([-\d.]+) ([-\d.]+) ([-\d.]+) cm", content)
        if cm:
            scale_x, scale_y = float(cm.group(1)), float(cm.group(2))
            if scale_x <= 0 or not math.isclose(scale_x, -scale_y, rel_tol=1e-6):
                fail(f"unexpected device transform {cm.group(0).decode()}")
            return 72.0 / scale_x, float(cm.group(3)), page_height - float(cm.group(4))
    fail("no device transform found in the page's content")


def read_words(bbox_path, expected_pages):
    text = open(bbox_path, encoding="utf-8").read()
    pages = text.count("<page ")
    if pages != expected_pages:
        fail(f"the form has {pages} pages, not {expected_pages}")
    text = text[:text.find("</page>")]
    words = []
    for m in re.finditer(r'<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">(.*?)</word>', text):
        x0, y0, x1, y1 = (float(m.group(i)) for i in range(1, 5))
        word = m.group(5).replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"')
        words.append({"x": x0, "y": y0, "x1": x1, "y1": y1, "text": word, "used": False})
    if not words:
        fail("the form holds no text")
    return words


def read_design(path):
    sections = {"details": [], "panels": [], "comment": []}
    current = None
    for line in open(path, encoding="utf-8").read().splitlines():
        header = re.fullmatch(r"\[(\w+)\]", line)
        if header:
            current = header.group(1)
            if current not in sections:
                fail(f"unknown section [{current}] in {path}")
            continue
        if current is None:
            fail(f"{path} must begin with a section header")
        sections[current].append(line)
    if len(sections["details"]) != 4:
        fail(f"{path} must give four order-detail lines")
    return sections


def layout(design, dpi_x, dpi_y):
    """The items of the form as (what, x, y, text) in printer pixels, in the order they are drawn."""
    def t(factor, dpi):
        return int(factor * dpi)

    x0, x1 = t(0.5, dpi_x), t(2.5, dpi_x)
    y0, step, p0, row = t(0.5, dpi_y), t(0.4, dpi_y), t(2.6, dpi_y), t(0.2, dpi_y)
    gap, slider, c0, note_step = t(0.4, dpi_y), t(0.7, dpi_y), t(8.7, dpi_y), t(0.25, dpi_y)

    items = [("date", x0, y0, "DATE")]
    for k, text in enumerate(design["details"], start=1):
        items.append((text.split(":")[0].lower(), x0, y0 + k * step, text))

    x, y = x0, p0
    list_start = len(items)
    items.append(("top header", x, y, "TOP PANELS"))
    rib_line = None
    for text in design["panels"]:
        name = text.split(":")[0]
        if name == "1B":
            x, y = x1, p0
        elif name == " 1R":
            y, x = y + gap, x0
            rib_line = y
        elif name == "1S":
            x, y = x1, rib_line
        elif name == "SL":
            x, y = x1, rib_line + slider
        if name in GROUP_HEADERS:
            items.append((f"{name.strip()} header", x, y, GROUP_HEADERS[name]))
        y += row
        items.append((f"panel {name.strip()}", x, y, text))

    # The comment stands at 8.7 inches, or one comment step below the list's last line when that is lower.
    c0 = max(c0, max(item[2] for item in items[list_start:]) + note_step)
    lines = design["comment"]
    if lines:
        items.append(("comment label", x0, c0, "COMMENT:"))
        for k, text in enumerate(lines):
            items.append((f"comment line {k}", x0 + dpi_x, c0 + k * note_step, text))
    n = len(lines)
    items.append(("note 1", x0, c0 + (n + 1) * note_step, NOTE_1))
    items.append(("note 2", x0, c0 + (n + 2) * note_step, NOTE_2))
    return items


def line_at(words, first, right):
    """The words on the line that begins with the given word, up to the right bound in points."""
    same = [w for w in words if abs(w["y"] - first["y"]) < 0.5 and first["x"] - 0.01 <= w["x"] < right]
    same.sort(key=lambda w: w["x"])
    return same


def main():
    if len(sys.argv) not in (6, 7):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    pdf_path, bbox_path, design_path = sys.argv[1:4]
    first_second, last_second = int(sys.argv[4]), int(sys.argv[5])

    dpi, left, top = device_transform(pdf_path)
    if abs(dpi - round(dpi)) > 1e-6:
        fail(f"the printer resolution {dpi} is not a whole number of dots per inch")
    dpi = round(dpi)
    print(f"printer resolution {dpi:g} dpi, printable area from ({left:g} pt, {top:g} pt)")
    words = read_words(bbox_path, int(sys.argv[6]) if len(sys.argv) == 7 else 1)
    items = layout(read_design(design_path), dpi, dpi)

    def px(points):
        return points * dpi / 72.0

    def pt(pixels):
        return pixels * 72.0 / dpi

    # A word belongs to the item left of it, up to the next item on the same line (the second column of
    # the panel list, the comment beside its label).
    def right_bound(x, y):
        later = [other_x for _, other_x, other_y, _ in items if other_y == y and other_x > x]
        return left + pt(min(later)) - 0.01 if later else math.inf

    _, date_x0, date_y0, _ = items[0]
    dates = [w for w in words if w["text"] == "Date:"]
    if len(dates) != 1:
        fail(f"expected one 'Date:' on the form, found {len(dates)}")
    date = dates[0]
    date_x, date_y = px(date["x"] - left), px(date["y"] - top)
    if abs(date_x - date_x0) > PIXEL_TOLERANCE:
        fail(f"'Date:' stands at x = {date_x:.2f} px, expected {date_x0} px")
    if not 0 <= date_y - date_y0 <= LEADING_TOLERANCE_IN * dpi:
        fail(f"'Date:' glyphs start at y = {date_y:.2f} px, expected {date_y0} px "
             f"or up to {LEADING_TOLERANCE_IN} in lower")
    print(f"ok: date at ({date_x:.2f}, {date_y:.2f}) px, the glyphs {date_y - date_y0:.2f} px below the cell top")

    date_words = line_at(words, date, math.inf)
    printed = " ".join(w["text"] for w in date_words)
    allowed = {time.strftime("Date: %a, %B %d, %Y, %H:%M", time.localtime(s))
               for s in range(first_second, last_second + 1)}
    if printed not in allowed:
        fail(f"date line reads '{printed}', expected one of {sorted(allowed)}")
    for w in date_words:
        w["used"] = True
    print(f"ok: date line '{printed}'")

    char_width = (date["x1"] - date["x"]) / len("Date:")
    failures = []
    for what, x, y, text in items[1:]:
        # A leading blank (the one-digit rib names) moves the first word by one character.
        blanks = len(text) - len(text.lstrip(" "))
        expected = " ".join(text.split())
        first_word = expected.split()[0]
        want_x = date["x"] + pt(x - date_x0) + blanks * char_width
        want_y = date["y"] + pt(y - date_y0)
        found = [w for w in words if w["text"] == first_word and not w["used"]
                 and abs(px(w["x"] - want_x)) <= PIXEL_TOLERANCE and abs(px(w["y"] - want_y)) <= PIXEL_TOLERANCE]
        if not found:
            near = [w for w in words if w["text"] == first_word]
            where = ", ".join(f"({px(w['x'] - date['x']):.1f}, {px(w['y'] - date['y']):.1f})" for w in near)
            failures.append(f"{what}: '{first_word}' expected at ({px(want_x - date['x']):.1f}, "
                            f"{y - date_y0}) px from the date, found at {where or 'no place'}")
            continue
        line_words = line_at(words, found[0], right_bound(x, y))
        for w in line_words:
            w["used"] = True
        got = " ".join(w["text"] for w in line_words)
        if got != expected:
            failures.append(f"{what}: reads '{got}', expected '{expected}'")
            continue
        print(f"ok: {what} '{got}' at ({x}, {y}) px = ({x / dpi:g} in, {y / dpi:g} in)")
    for i, a in enumerate(words):
        for b in words[i + 1:]:
            if a["x"] < b["x1"] - 0.01 and b["x"] < a["x1"] - 0.01 and a["y"] < b["y1"] - 0.01 and b["y"] < a["y1"] - 0.01:
                failures.append(f"'{a['text']}' at ({a['x']:g}, {a['y']:g}) pt runs into '{b['text']}' at "
                                f"({b['x']:g}, {b['y']:g}) pt")
    stray = [w["text"] for w in words if not w["used"]]
    if stray:
        failures.append(f"text on the form that no item accounts for: {stray}")
    if failures:
        for f in failures:
            print(f"FAIL: {f}", file=sys.stderr)
        sys.exit(1)
    print(f"ok: all {len(items)} items of the form stand in place")


if __name__ == "__main__":
    main()
