#!/usr/bin/env python3
"""Long comment lines on the printed form, through --print-pdf from a shell with no display: every
character of the comment is on the page in order, no word runs past the printable width or into another
word, the lines of the comment stand one comment step apart at its left edge, and the notes follow its
last line.

Usage: wrapped_comment.py TOVRILA_BINARY
"""

import os
import re
import subprocess
import sys
import tempfile
import zlib

NOTE_START = "Нумерация"
TOLERANCE_PX = 1.0


class Design:
    def __init__(self, name, kind, comment):
        self.name, self.kind, self.comment = name, kind, comment

    def file_bytes(self):
        stored = self.comment.replace("\n", "\r\n")
        lines = [f"{self.kind}-cell canopy", "Name: LONGWING", "Size: 170", "Links: ", "Lines: ",
                 f"Comment: {len(stored.encode('cp1251'))}", stored, "", "  Top:", "1T: RED"]
        data = ("\r\n".join(lines) + "\r\n").encode("cp1251")
        assert len(stored.encode("cp1251")) <= 255, self.name
        return data


DESIGNS = [
    Design("cyrillic", 7,
           "Прошу сделать верхние панели 1T-3T красными, а остальные белыми; стабилизаторы оба чёрные, "
           "слайдер жёлтый с белой полосой посередине, если это возможно\nкоротко\n"
           "ОченьДлинноеСловоБезПробеловКотороеНеПомещаетсяВСтрокуФормыЦеликомИПереноситсяВнутриСлова"),
    Design("several", 9,
           "first line that is long enough to run past the right edge of the printable area of the page\n"
           "second line, also long enough: the quick brown fox jumps over the lazy dog twice and more"),
]


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def page_geometry(pdf):
    """(dpi, left, top, right) of the page: the printer resolution and the printable area in points.
    Qt's PDF printer centres the printable area, so its right margin is its left one."""
    data = open(pdf, "rb").read()
    box = re.search(rb"/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\]", data)
    if not box:
        fail(f"{pdf} has no page box")
    width = float(box.group(3)) - float(box.group(1))
    height = float(box.group(4)) - float(box.group(2))
    for match in re.finditer(rb"stream\r?\n(.*?)\r?\nendstream", data, re.S):
        try:
            content = zlib.decompress(match.group(1))
        except zlib.error:
            content = match.group(1)
        cm = re.search(rb"([-\d.]+) 0 0 ([-\d.]+) ([-\d.]+) ([-\d.]+) cm", content)
        if cm:
            left = float(cm.group(3))
            return round(72.0 / float(cm.group(1))), left, height - float(cm.group(4)), width - left
    fail(f"no device transform in {pdf}")


def words_of(pdf):
    html = subprocess.run(["pdftotext", "-bbox", pdf, "-"], check=True, capture_output=True).stdout.decode()
    if html.count("<page ") != 1:
        fail(f"{pdf} is not one page")
    words = []
    for m in re.finditer(r'<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">(.*?)</word>',
                         html):
        text = m.group(5).replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"').replace("&amp;", "&")
        words.append((float(m.group(1)), float(m.group(2)), float(m.group(3)), float(m.group(4)), text))
    return words


def check(design, pdf):
    dpi, left, top, right = page_geometry(pdf)
    words = words_of(pdf)
    step = int(0.25 * dpi) * 72.0 / dpi
    tolerance = TOLERANCE_PX * 72.0 / dpi

    labels = [w for w in words if w[4] == "COMMENT:"]
    notes = [w for w in words if w[4] == NOTE_START]
    if len(labels) != 1 or len(notes) != 1:
        fail(f"{design.name}: {len(labels)} comment labels and {len(notes)} notes")
    label, note = labels[0], notes[0]
    comment_left = label[0] + 72.0

    comment = [w for w in words if label[1] - tolerance <= w[1] < note[1] - tolerance and w[0] >= comment_left - tolerance]
    rows = sorted({round((w[1] - label[1]) / step) for w in comment})
    if rows != list(range(len(rows))):
        fail(f"{design.name}: the comment's lines stand at steps {rows}, not one step apart")
    printed = []
    for k in rows:
        line = sorted((w for w in comment if round((w[1] - label[1]) / step) == k), key=lambda w: w[0])
        if abs(line[0][1] - (label[1] + k * step)) > tolerance:
            fail(f"{design.name}: comment line {k} stands at {line[0][1]:.2f} pt, not {label[1] + k * step:.2f} pt")
        if abs(line[0][0] - comment_left) > tolerance:
            fail(f"{design.name}: comment line {k} starts at {line[0][0]:.2f} pt, not at the comment's left edge "
                 f"{comment_left:.2f} pt")
        printed += [w[4] for w in line]
        print(f"ok: {design.name} line {k}: {' '.join(w[4] for w in line)}")
    if "".join(printed) != "".join(design.comment.split()):
        fail(f"{design.name}: the comment reads {''.join(printed)!r}, not {''.join(design.comment.split())!r}")
    if len(rows) <= design.comment.count("\n") + 1:
        fail(f"{design.name}: no line was continued: {len(rows)} lines")
    if abs(note[1] - (label[1] + (len(rows) + 1) * step)) > tolerance:
        fail(f"{design.name}: note 1 stands at {note[1]:.2f} pt, not one step below the comment's last line")

    for w in words:
        if w[2] > right + 0.01:
            fail(f"{design.name}: '{w[4]}' reaches {w[2]:.2f} pt, past the printable area's right edge {right:.2f} pt")
    for i, a in enumerate(words):
        for b in words[i + 1:]:
            if a[0] < b[2] - 0.01 and b[0] < a[2] - 0.01 and a[1] < b[3] - 0.01 and b[1] < a[3] - 0.01:
                fail(f"{design.name}: '{a[4]}' runs into '{b[4]}'")
    print(f"ok: {design.name}: {len(rows)} comment lines within {left:.2f} to {right:.2f} pt at {dpi} dpi")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    binary = sys.argv[1]
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    with tempfile.TemporaryDirectory() as work:
        for design in DESIGNS:
            path = os.path.join(work, design.name + ".txt")
            with open(path, "wb") as f:
                f.write(design.file_bytes())
            pdf = os.path.join(work, design.name + ".pdf")
            run = subprocess.run([binary, "--print-pdf", pdf, "--date", "2003-03-03 14:05", path], env=env,
                                 capture_output=True, timeout=60)
            if run.returncode != 0:
                fail(f"{design.name}: exit {run.returncode}: {run.stderr.decode(errors='replace')}")
            check(design, pdf)
            if os.environ.get("E2E_KEEP"):
                subprocess.run(["cp", pdf, os.environ["E2E_KEEP"]], check=True)


if __name__ == "__main__":
    main()
