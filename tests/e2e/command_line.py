#!/usr/bin/env python3
"""The command line of the program over a table of cases, run the way a canopy maker runs it: from a
shell with no display. Checks the exit status, the error output, and what each output file holds: the
form's texts and their places (check_form.py), the picture's size and text chunks.

Usage: command_line.py TOVRILA_BINARY
"""

import calendar
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unicodedata
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

SEVEN = ["1T", "2T", "3T", "4T", "5T", "6T", "7T", "1B", "2B", "3B", "4B", "5B", "6B", "7B"] + \
    [f"{n:2d}R" for n in range(1, 16)] + ["1S", "2S", "SL"]
NINE = [f"{n}T" for n in range(1, 10)] + [f"{n}B" for n in range(1, 10)] + \
    [f"{n:2d}R" for n in range(1, 20)] + ["1S", "2S", "SL"]
GROUPS = {"1B": "Bottom", " 1R": "Ribs", "1S": "Stabilizers", "SL": "Slider"}

# The date every form of the table prints, and the same minute as the clock's seconds in UTC.
DATE = "2003-03-03 14:05"
DATE_SECOND = calendar.timegm((2003, 3, 3, 14, 5, 0))


class Design:
    """A design file and what its form and picture must show."""

    def __init__(self, kind, name, size, comment, codes):
        self.kind, self.names = (7, SEVEN) if kind == 7 else (9, NINE)
        self.name, self.size, self.comment = name, size, comment
        self.codes = {n: codes.get(n.strip(), "WHT") for n in self.names}

    def file_bytes(self):
        lines = [f"{self.kind}-cell canopy", f"Name: {self.name}", f"Size: {self.size}", "Links: ",
                 "Lines: ", f"Comment: {len(self.comment.replace(chr(10), chr(13) + chr(10)))}",
                 self.comment.replace("\n", "\r\n"), "", "  Top:"]
        for n in self.names:
            if n in GROUPS:
                lines += ["", f"  {GROUPS[n]}:"]
            lines.append(f"{n}: {self.codes[n]:>3}")
        return ("\r\n".join(lines) + "\r\n").encode("cp1251")

    def panel_section(self):
        lines = self.file_bytes().decode("cp1251").split("\r\n")
        return "\n".join(lines[lines.index("  Top:"):-1])

    def expected_form(self):
        details = [f"CANOPY: {self.name}" if self.name else "CANOPY: ___________________ ",
                   f"SIZE: {self.size}" if self.size else "SIZE: _____",
                   "LINKS: _________________", "LINES: _________________"]
        comment = [line for line in self.comment.split("\n") if line]
        return "\n".join(["[details]", *details, "[panels]", *[f"{n}: {self.codes[n]:>3}" for n in self.names],
                          "[comment]", *comment]) + "\n"


DESIGNS = {
    "arcwing.txt": Design(7, "ARCWING", "170", "Красный верх\nthird line", {"1T": "RED", "2B": "NBL", "1R": "YEL", "SL": "BLK"}),
    "quill.txt": Design(9, "QUILLWING", "", "", {"5T": "TGR", "19R": "KGR", "2S": "SIL"}),
    "vorlan.design.txt": Design(7, "", "135", "", {"7T": "ORN"}),
    "ridgewing.txt": Design(9, "RIDGEWING", "190", "Нижняя панель\nsecond line\nthird", {"19R": "KGR", "9B": "RED"}),
}
# A name in Windows-1251 bytes, which are no UTF-8: "Анна.txt". Python holds such a name as a string with
# the bytes escaped, and gives the bytes back to the system.
CP1251_NAME = os.fsdecode("Анна".encode("cp1251")) + ".txt"
CP1251_TITLE = CP1251_NAME[:-4]
DESIGNS[CP1251_NAME] = Design(9, "ANNA", "150", "", {"1T": "RED", "9B": "YEL"})
OTHER_FILES = {"notes.txt": b"Packing list\r\nrisers\r\n"}
# Links made beside them: name -> what it points to.
LINKS = {"link.pdf": "arcwing.txt"}

PNG = b"\x89PNG\r\n\x1a\n"
# Files made for the cases that write over them, each case afresh: name -> bytes. A file that must still
# hold its bytes afterwards is checked as every other file of the folder is.
GUARD_FILES = {
    "bom.txt": b"\xef\xbb\xbf" + DESIGNS["arcwing.txt"].file_bytes(),
    "space.txt": b" " + DESIGNS["quill.txt"].file_bytes(),
    "mine.txt": b"My 7-cell canopy\r\nName: hand-edited\r\n",
    "bare.txt": b"7-cell",
    "letter.txt": b"Dear maker,\r\nthe colours of the 7-cell canopy follow\r\n",
    "locked.txt": (DESIGNS["quill.txt"].file_bytes(), 0o000),
    "old.pdf": b"%PDF-1.4\n% the last form\n%%EOF\n",
    "old.png": PNG + b"\0\0\0\rIHDR the last picture",
    "empty": b"",
}
# Outputs the user may read but not write, each begun as a file of the output's kind: (what follows,
# mode, owner, access list for setfacl).
PROTECTED_FILES = {
    "read-only.out": (b"read-only", 0o444),
    "others.out": (b"another user's", 0o644, 4321),
    "acl.out": (b"kept by its list", 0o666, 0, "user:nobody:r--"),
}
NOBODY = 65534

HINT = "По команде «tovrila --help» можно получить дополнительную информацию.\n"
ENGLISH = {"LANG": "en_US.UTF-8", "LC_ALL": None, "LANGUAGE": "en"}
NO_DISPLAY = {"QT_QPA_PLATFORM": None}

# Each case: what it is, the arguments, the status, texts the error output must hold (or None: it must
# be empty), texts the standard output must hold, and the files that must exist afterwards (output ->
# design it shows) or must not; then, when needed, a dict of more: "env" (variables to set, or to unset
# with None), "date" (the date line the forms print and the creation date their files state). "{work}"
# in an argument or a text stands for the folder the call runs in. Whatever the case, every design and
# every other file of the folder keeps its bytes, and nothing is left in the temporary folder. A wrong
# command line (status 2) is one line and the hint to --help, nothing more.
CASES = [
    ("help", ["--help"], 0, None,
     ["Использование: tovrila [ПАРАМЕТР]... [ФАЙЛ]\n", "--print-pdf=", "--export-png=", "--date=", "-j, --jobs=",
      "--thumbnail", "-s, --size="], {}, []),
    ("version", ["--version"], 0, None,
     ["tovrila 1.0.0\nCopyright (c) 2026 Tovrila developers\nЛицензия MIT: <https://opensource.org/licenses/MIT>.\n"],
     {}, []),
    ("unknown option", ["--frobnicate"], 2, ["tovrila: нераспознанный параметр «--frobnicate»\n" + HINT], [], {}, []),
    ("unknown option, in English", ["--bogus"], 2,
     ["tovrila: unrecognized option '--bogus'\nTry 'tovrila --help' for more information.\n"], [], {}, [],
     {"env": ENGLISH}),
    ("help in English by --lang", ["--lang", "en", "--help"], 0, None,
     ["Usage: tovrila [OPTION]... [FILE]\n", "      --lang=LANG "], {}, []),
    ("help in Russian by --lang on an English desktop", ["--help", "--lang=ru"], 0, None,
     ["Использование: tovrila [ПАРАМЕТР]... [ФАЙЛ]\n", "      --lang=ЯЗЫК "], {}, [], {"env": ENGLISH}),
    ("a language it does not speak", ["--lang", "de", "arcwing.txt"], 2,
     ["tovrila: недопустимый аргумент «de» для «--lang» (допустимые аргументы: «ru» и «en»)\n" + HINT], [], {}, []),
    ("a missing design, in English by --lang", ["--lang", "en", "--export-png", "out/", "gone.txt"], 1,
     ["tovrila: gone.txt: No such file or folder.\n"], [], {}, ["out/gone.png"]),
    ("a form that cannot be written, in English", ["--print-pdf", "missing/arcwing.pdf", "arcwing.txt"], 1,
     ["tovrila: arcwing.txt: missing/arcwing.pdf: No such file or folder.\n"], [], {}, ["missing"], {"env": ENGLISH}),
    ("a missing value", ["arcwing.txt", "--print-pdf"], 2,
     ["tovrila: для параметра «--print-pdf» требуется аргумент\n" + HINT], [], {}, []),
    ("a missing value, in English", ["arcwing.txt", "--export-png"], 2,
     ["tovrila: option '--export-png' requires an argument\n"], [], {}, [], {"env": ENGLISH}),
    ("a missing short value", ["--thumbnail", "arcwing.txt", "x.png", "-s"], 2,
     ["tovrila: ключ должен использоваться с аргументом — «s»\n" + HINT], [], {}, ["x.png"]),
    ("seven-cell form", ["--print-pdf", "out/arcwing.pdf", "--date", DATE, "arcwing.txt"], 0, None, [],
     {"out/arcwing.pdf": "arcwing.txt"}, []),
    ("options abbreviated and with =", ["--print=out/arcwing.pdf", "--da", DATE, "arcwing.txt"], 0, None, [],
     {"out/arcwing.pdf": "arcwing.txt"}, []),
    ("nine-cell form and picture at scale 2",
     ["--print-pdf", "quill.pdf", "--export-png", "quill.png", "--scale", "2", "--date", DATE, "quill.txt"], 0, None, [],
     {"quill.pdf": "quill.txt", "quill.png": "quill.txt"}, []),
    ("nine-cell form with a comment", ["--print-pdf", "ridgewing.pdf", "--date", DATE, "ridgewing.txt"], 0, None, [],
     {"ridgewing.pdf": "ridgewing.txt"}, []),
    ("several designs into folders",
     ["--print-pdf", "out/", "--export-png", "pictures/", "--date", DATE, "arcwing.txt", "quill.txt", "vorlan.design.txt"],
     0, None, [],
     {"out/arcwing.pdf": "arcwing.txt", "out/quill.pdf": "quill.txt", "out/vorlan.design.pdf": "vorlan.design.txt",
      "pictures/arcwing.png": "arcwing.txt", "pictures/quill.png": "quill.txt",
      "pictures/vorlan.design.png": "vorlan.design.txt"}, []),
    ("folders that do not exist are made with their parents",
     ["--print-pdf", "forms/2026/march/", "--export-png", "new pictures/", "--date", DATE, "arcwing.txt", "quill.txt"],
     0, None, [],
     {"forms/2026/march/arcwing.pdf": "arcwing.txt", "forms/2026/march/quill.pdf": "quill.txt",
      "new pictures/arcwing.png": "arcwing.txt", "new pictures/quill.png": "quill.txt"}, []),
    ("a folder that cannot be made", ["--print-pdf", "notes.txt/forms/", "--export-png", "pictures/", "arcwing.txt"], 1,
     ["tovrila: notes.txt/forms/: Часть пути не является папкой.\n"], [], {}, ["pictures/arcwing.png"]),
    ("a file that is no design", ["--print-pdf", "out/", "notes.txt"], 1,
     ["tovrila: notes.txt: Это не файл рисунка купола."], [], {}, ["out/notes.pdf"]),
    ("a missing design", ["--export-png", "out/", "gone.txt"], 1,
     ["tovrila: gone.txt: Нет такого файла или папки."], [], {}, ["out/gone.png"]),
    ("a form that cannot be written", ["--print-pdf", "missing/arcwing.pdf", "arcwing.txt"], 1,
     ["tovrila: arcwing.txt: missing/arcwing.pdf: Нет такого файла или папки."], [], {},
     ["missing"]),
    ("a picture that cannot be written", ["--export-png", "/dev/full", "arcwing.txt"], 1,
     ["tovrila: arcwing.txt: /dev/full: Это не обычный файл."], [], {}, []),
    ("a form onto a device", ["--print-pdf", "/dev/full", "arcwing.txt"], 1,
     ["tovrila: arcwing.txt: /dev/full: Это не обычный файл."], [], {}, []),
    ("several designs, one bad", ["--print-pdf", "out/", "--date", DATE, "arcwing.txt", "notes.txt", "quill.txt"], 1,
     ["tovrila: notes.txt: Это не файл рисунка купола."], [], {"out/arcwing.pdf": "arcwing.txt", "out/quill.pdf": "quill.txt"},
     ["out/notes.pdf"]),
    ("a design named in Windows-1251 bytes, under C.UTF-8",
     ["--print-pdf", "out/", "--export-png", "pictures/", "--date", DATE, CP1251_NAME], 0, None, [],
     {f"out/{CP1251_TITLE}.pdf": CP1251_NAME, f"pictures/{CP1251_TITLE}.png": CP1251_NAME}, []),
    ("a design named in Windows-1251 bytes, under C",
     ["--print-pdf", f"out/{CP1251_TITLE}.pdf", "--export-png", "new/", "--date", DATE, CP1251_NAME], 0, None, [],
     {f"out/{CP1251_TITLE}.pdf": CP1251_NAME, f"new/{CP1251_TITLE}.png": CP1251_NAME}, [],
     {"env": {"LANG": "C", "LC_ALL": "C"}}),
    ("a missing design named in Windows-1251 bytes", ["--export-png", "out/", os.fsdecode(b"\xc0gone.txt")], 1,
     ["tovrila: $'\\300''gone.txt': Нет такого файла или папки.\n"], [], {}, [], {"env": {"LANG": "C", "LC_ALL": "C"}}),
    ("a line break in a name is quoted on its one line",
     ["--print-pdf", "out/", "--date", DATE, "--", "a\nb.txt", "arcwing.txt"], 1,
     ["tovrila: 'a'$'\\n''b.txt': Нет такого файла или папки.\n"], [], {"out/arcwing.pdf": "arcwing.txt"}, []),
    # What a wrong line echoes of an option or a value is quoted as a file's name is: one line, always.
    ("a line break in an unknown option", ["--a\nb"], 2,
     ["tovrila: нераспознанный параметр «'--a'$'\\n''b'»\n" + HINT], [], {}, []),
    ("a tab in an unknown option, in English", ["--bogus=a\tb"], 2,
     ["tovrila: unrecognized option ''--bogus=a'$'\\t''b''\n"], [], {}, [], {"env": ENGLISH}),
    ("an escape in an unknown option", ["--\x1b]0;title\x07"], 2,
     ["tovrila: нераспознанный параметр «'--'$'\\033'']0;title'$'\\a'»\n" + HINT], [], {}, []),
    ("bytes of no UTF-8 in an unknown option", [os.fsdecode(b"--\xc0\xaf")], 2,
     ["tovrila: нераспознанный параметр «'--'$'\\300\\257'»\n" + HINT], [], {}, []),
    ("a carriage return as a short option", ["-\r"], 2,
     ["tovrila: неверный ключ — «$'\\r'»\n" + HINT], [], {}, []),
    ("a line break in a language", ["--lang", "en\n", "arcwing.txt"], 2,
     ["tovrila: недопустимый аргумент «'en'$'\\n'» для «--lang»"], [], {}, []),
    ("several designs to one file", ["--print-pdf", "all.pdf", "arcwing.txt", "quill.txt"], 2,
     ["tovrila: файлам нескольких рисунков нужна папка, а all.pdf — не папка (допишите в конце /)\n" + HINT], [], {},
     ["all.pdf"]),
    ("a scale out of range", ["--export-png", "x.png", "--scale", "0", "arcwing.txt"], 2,
     ["tovrila: --scale принимает целое число от 1 до 16\n"], [], {}, ["x.png"]),
    ("a date that does not exist", ["--print-pdf", "x.pdf", "--date", "2003-02-29 10:00", "arcwing.txt"], 2,
     ["tovrila: --date принимает дату и время вида «2026-03-14 09:30»\n"], [], {}, ["x.pdf"]),
    ("the last minute of 9999 in New York", ["--print-pdf", "y.pdf", "--date", "9999-12-31 23:59", "arcwing.txt"], 0,
     None, [], {}, [],
     {"env": {"TZ": "America/New_York"}, "date": ("y.pdf", "Date: Fri, December 31, 9999, 23:59", "D:99991231235900-05'00'")}),
    ("the first minute of 1970 in Tokyo", ["--print-pdf", "y.pdf", "--date", "1970-01-01 00:00", "arcwing.txt"], 0,
     None, [], {}, [],
     {"env": {"TZ": "Asia/Tokyo"}, "date": ("y.pdf", "Date: Thu, January 01, 1970, 00:00", "D:19700101000000+09'00'")}),
    ("the year 0 in Tokyo", ["--print-pdf", "y.pdf", "--date", "0000-01-01 00:00", "arcwing.txt"], 2,
     ["tovrila: --date принимает годы с 1970 по 9999\n"], [], {}, ["y.pdf"], {"env": {"TZ": "Asia/Tokyo"}}),
    ("a time the clocks skip", ["--print-pdf", "y.pdf", "--date", "2024-03-31 02:30", "arcwing.txt"], 2,
     ["tovrila: --date: времени «2024-03-31 02:30» нет в местном часовом поясе: часы переводятся через него\n"], [], {},
     ["y.pdf"], {"env": {"TZ": "Europe/Berlin"}}),
    ("two designs for the window", ["arcwing.txt", "quill.txt"], 2, ["tovrila: окно открывает только один рисунок\n"],
     [], {}, []),
    ("the window without a display", ["arcwing.txt"], 1,
     ["tovrila: не удаётся открыть дисплей; задайте DISPLAY или WAYLAND_DISPLAY либо используйте --print-pdf или "
      "--export-png\n"], [], {}, [], {"env": NO_DISPLAY}),
    ("the window without a display, in English", [], 1,
     ["tovrila: cannot open a display; set DISPLAY or WAYLAND_DISPLAY, or use --print-pdf or --export-png\n"], [], {},
     [], {"env": {**NO_DISPLAY, **ENGLISH}}),
    ("a batch run without a runtime folder leaves none", ["--export-png", "out/", "arcwing.txt"], 0, None, [],
     {"out/arcwing.png": "arcwing.txt"}, [], {"env": {"XDG_RUNTIME_DIR": None}}),
    ("a batch run without a runtime folder or a temporary folder",
     ["--print-pdf", "out/", "--export-png", "out/", "--date", DATE, "arcwing.txt"], 0, None, [],
     {"out/arcwing.pdf": "arcwing.txt", "out/arcwing.png": "arcwing.txt"}, [],
     {"env": {"XDG_RUNTIME_DIR": None, "TMPDIR": "{work}/no such folder"}}),
    ("a form over its design named with ./", ["--print-pdf", "./arcwing.txt", "arcwing.txt"], 2,
     ["tovrila: ./arcwing.txt был бы записан поверх рисунка arcwing.txt\n" + HINT], [], {}, []),
    ("a picture over its design named by its full path", ["--export-png", "{work}/arcwing.txt", "arcwing.txt"], 2,
     ["tovrila: {work}/arcwing.txt был бы записан поверх рисунка arcwing.txt\n"], [], {}, []),
    ("a form onto a link to its design", ["--print-pdf", "link.pdf", "arcwing.txt"], 2,
     ["tovrila: link.pdf был бы записан поверх рисунка arcwing.txt\n"], [], {}, []),
    ("a form and a picture to one file named two ways",
     ["--print-pdf", "both.pdf", "--export-png", "./both.pdf", "arcwing.txt"], 2,
     ["tovrila: ./both.pdf был бы записан дважды (как both.pdf)\n"], [], {}, ["both.pdf"]),
    ("a forgotten output: the form over the next design", ["--print-pdf", "quill.txt", "arcwing.txt"], 2,
     ["tovrila: quill.txt — файл рисунка, а бланк заказа никогда не записывается поверх рисунка (имя выходного файла "
      "ставится сразу после --print-pdf)\n"], [], {}, []),
    ("a picture over a design of no other use", ["--export-png", "vorlan.design.txt", "quill.txt"], 2,
     ["tovrila: vorlan.design.txt — файл рисунка, а изображение никогда не записывается поверх рисунка"], [], {}, []),
] + [
    # What an output may replace, for each output option: nothing, an empty file or one of its own kind.
    # A design by the reader's rule, any other file and one that cannot be read are refused, nothing
    # written. "{out}" is the output.
    (f"{option[0]} over {what}", [a.replace("{out}", name) for a in option], status,
     None if status == 0 else [text.replace("{out}", name).replace("{output}", option_word)], [], {}, [],
     {"files": GUARD_FILES, **more})
    for option, option_word in (
        (["--print-pdf", "{out}", "arcwing.txt"], "бланк заказа"),
        (["--export-png", "{out}", "arcwing.txt"], "изображение"),
        (["--thumbnail", "-s", "64", "arcwing.txt", "{out}"], "миниатюра"))
    for what, name, status, text, more in (
        ("a design with a byte-order mark", "bom.txt", 2, "tovrila: {out} — файл рисунка, а {output} никогда", {}),
        ("a design with a leading space", "space.txt", 2, "tovrila: {out} — файл рисунка", {}),
        ("a design of a hand-edited first line", "mine.txt", 2, "tovrila: {out} — файл рисунка", {}),
        ("a bare kind", "bare.txt", 2, "tovrila: {out} — файл рисунка", {}),
        ("a letter", "letter.txt", 2,
         "tovrila: {out} — не файл P" + ("DF" if option_word == "бланк заказа" else "NG"), {}),
        ("a file that cannot be read", "locked.txt", 2,
         "tovrila: {out} не удаётся прочитать, а файл, о котором неизвестно, что это, не заменяется\n", {"user": NOBODY}),
        ("a picture" if option_word == "бланк заказа" else "a form",
         "old.png" if option_word == "бланк заказа" else "old.pdf", 2,
         "tovrila: {out} — не файл P" + ("DF" if option_word == "бланк заказа" else "NG"), {}),
        ("an empty file", "empty", 0, "", {"starts": {"empty": b"%PDF-" if option_word == "бланк заказа" else PNG}}),
        ("an old " + ("form" if option_word == "бланк заказа" else "picture"),
         "old.pdf" if option_word == "бланк заказа" else "old.png", 0, "",
         {"starts": {"old.pdf": b"%PDF-"} if option_word == "бланк заказа" else {"old.png": PNG}}),
    )
] + [
    # A protected output is not replaced: the run as a user who could not write the file itself fails
    # with the permission reason, the old file kept.
    (f"{option[0]} over {what}", [a.replace("{out}", name) for a in option], 1,
     [f"tovrila: arcwing.txt: {name}: Нет прав доступа.\n"], [], {}, [],
     {"files": {n: ((b"%PDF-1.4 " if option[0] == "--print-pdf" else PNG) + f[0], *f[1:])
                for n, f in PROTECTED_FILES.items()}, "user": NOBODY})
    for option in (["--print-pdf", "{out}", "arcwing.txt"], ["--export-png", "{out}", "arcwing.txt"],
                   ["--thumbnail", "-s", "64", "arcwing.txt", "{out}"])
    for what, name in (("a read-only file", "read-only.out"), ("another user's file", "others.out"),
                       ("a file its access list keeps from the user", "acl.out"))
] + [
    ("one design given twice under two names", ["--print-pdf", "out/", "arcwing.txt", "./arcwing.txt"], 2,
     ["tovrila: ./arcwing.txt указан дважды (как arcwing.txt)\n"], [], {}, ["out/arcwing.pdf"]),
]


def png_chunks(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, size, texts = 8, None, {}
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            size = struct.unpack(">II", body[:8])
        elif kind == b"tEXt":
            key, value = body.split(b"\0", 1)
            texts[key.decode("latin-1")] = value.decode("latin-1")
        elif kind == b"zTXt":
            key, rest = body.split(b"\0", 1)
            texts[key.decode("latin-1")] = zlib.decompress(rest[1:]).decode("latin-1")
    return size, texts


def check_output(work, output, design):
    path = os.path.join(work, output)
    if not os.path.isfile(path):
        return [f"{output} was not written"]
    expected = DESIGNS[design]
    if output.endswith(".pdf"):
        bbox, form = path + ".html", path + ".expected"
        with open(form, "w", encoding="utf-8") as f:
            f.write(expected.expected_form())
        subprocess.run(["pdftotext", "-bbox", path, bbox], check=True)
        checked = subprocess.run([sys.executable, os.path.join(HERE, "check_form.py"), path, bbox, form,
                                  str(DATE_SECOND), str(DATE_SECOND + 59)], capture_output=True, text=True,
                                 env=dict(os.environ, TZ="UTC"))
        if checked.returncode != 0:
            return [f"{output}: {checked.stderr.strip()}"]
        return []
    scale = 2 if output == "quill.png" else 4
    size, texts = png_chunks(path)
    failures = []
    # The canopy and its slider alone, cropped to the span of their outlines in the window's pixels.
    width, height = (520, 152) if expected.kind == 7 else (512, 152)
    if size != (width * scale, height * scale):
        failures.append(f"{output} is {size}, not {width * scale} x {height * scale}")
    if texts.get("Canopy") != f"{expected.kind}-cell canopy":
        failures.append(f"{output} names the kind {texts.get('Canopy')!r}")
    if texts.get("Panels") != expected.panel_section():
        failures.append(f"{output} lists the panels as {texts.get('Panels')!r}")
    return failures


def check_date(work, pdf, line, stamp):
    """The form prints the date line and its file states the creation date, in a file that readers take
    without a complaint."""
    path = os.path.join(work, pdf)
    if not os.path.isfile(path):
        return [f"{pdf} was not written"]
    failures = []
    text = subprocess.run(["pdftotext", path, "-"], capture_output=True, text=True)
    if line not in text.stdout:
        failures.append(f"{pdf} does not print {line!r}: {text.stdout[:80]!r}")
    if f"/CreationDate ({stamp})".encode() not in open(path, "rb").read():
        failures.append(f"{pdf} does not state the creation date {stamp}")
    for reader in (["pdfinfo", path], ["pdftotext", path, os.devnull]):
        checked = subprocess.run(reader, capture_output=True, text=True)
        if checked.returncode != 0 or checked.stderr:
            failures.append(f"{reader[0]} complains of {pdf}: {checked.stderr.strip()!r}")
    return failures


def setting(work):
    """The folder of designs and other files a case runs in, and the environment of a shell with no
    display: a platform asked for that would need one, so the program must choose its own way to run
    without a window."""
    kept = {name: design.file_bytes() for name, design in DESIGNS.items()}
    kept.update(OTHER_FILES)
    for name, data in kept.items():
        with open(os.path.join(work, name), "wb") as f:
            f.write(data)
    for name, target in LINKS.items():
        os.symlink(target, os.path.join(work, name))
    for folder in ("out", "pictures", "home", "tmp"):
        os.mkdir(os.path.join(work, folder))
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE")}
    env.update(QT_QPA_PLATFORM="xcb", HOME=os.path.join(work, "home"), XDG_RUNTIME_DIR=runtime, TZ="UTC",
               LANG="C.UTF-8", LC_ALL="C.UTF-8", TMPDIR=os.path.join(work, "tmp"))
    return kept, env


def valid_utf8(data):
    try:
        data.decode("utf-8")
        return True
    except UnicodeDecodeError:
        return False


def run_case(binary, case):
    what, args, status, errors, out_texts, outputs, absent, *more = case
    more = more[0] if more else {}
    work = os.path.realpath(tempfile.mkdtemp(prefix="tovrila-cli."))
    args = [a.replace("{work}", work) for a in args]
    errors = None if errors is None else [e.replace("{work}", work) for e in errors]
    try:
        kept, env = setting(work)
        user = more.get("user")
        if user is not None and os.geteuid() != 0:
            return None
        if user is not None:
            os.chmod(work, 0o755)
            for root, folders, files in os.walk(work):
                for name in folders + files:
                    os.lchown(os.path.join(root, name), user, user)
            os.lchown(work, user, user)
        for name, made in more.get("files", {}).items():
            data, mode, owner, acl = (made if isinstance(made, tuple) else (made,)) + (None, None, None)[
                len(made if isinstance(made, tuple) else (made,)) - 1:]
            path = os.path.join(work, name)
            with open(path, "wb") as f:
                f.write(data)
            if user is not None:
                os.chown(path, user if owner in (None, user) else owner, user)
            if owner is not None and user is None:
                os.chown(path, owner, owner)
            if mode is not None:
                os.chmod(path, mode)
            if acl is not None:
                subprocess.run(["setfacl", "-m", acl, path], check=True)
            if name not in {n for n, _ in more.get("starts", {}).items()}:
                kept[name] = data
        for name, value in more.get("env", {}).items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value.replace("{work}", work)
        def as_user():
            os.setgroups([])
            os.setgid(user)
            os.setuid(user)
        run = subprocess.run([binary, *args], cwd=work, env=env, capture_output=True, timeout=60,
                             preexec_fn=as_user if user is not None else None)
        stderr, stdout = run.stderr.decode("utf-8", "replace"), run.stdout.decode("utf-8", "replace")
        failures = []
        if run.returncode != status:
            failures.append(f"exit status {run.returncode}, expected {status}")
        if errors is None and stderr:
            failures.append(f"error output not empty: {stderr!r}")
        for text in errors or []:
            if text not in stderr:
                failures.append(f"error output lacks {text!r}: {stderr!r}")
        if status == 2 and (len(stderr.splitlines()) != 2 or "--help" not in stderr.splitlines()[-1]):
            failures.append(f"a wrong command line is not one line and the hint to --help: {stderr!r}")
        if status == 2 and (not valid_utf8(run.stderr) or any(
                unicodedata.category(c) == "Cc" and c != "\n" for c in stderr)):
            failures.append(f"a wrong command line holds a control character or bytes of no UTF-8: {stderr!r}")
        for text in out_texts:
            if text not in stdout:
                failures.append(f"standard output lacks {text!r}: {stdout!r}")
        if status != 0 and stdout:
            failures.append(f"standard output of a failure is not empty: {stdout!r}")
        for output, design in outputs.items():
            failures += check_output(work, output, design)
        for name, start in more.get("starts", {}).items():
            if not open(os.path.join(work, name), "rb").read().startswith(start):
                failures.append(f"{name} does not begin with {start!r}")
        if "date" in more:
            failures += check_date(work, *more["date"])
        for name in absent:
            if os.path.exists(os.path.join(work, name)):
                failures.append(f"{name} exists but must not")
        if user is not None:
            os.chmod(os.path.join(work, "locked.txt") if "locked.txt" in kept else work, 0o644)
        for name, data in kept.items():
            if open(os.path.join(work, name), "rb").read() != data:
                failures.append(f"{name} was changed")
        for name, target in LINKS.items():
            if os.readlink(os.path.join(work, name)) != target:
                failures.append(f"the link {name} was changed")
        if os.listdir(os.path.join(work, "tmp")):
            failures.append(f"left in the temporary folder: {os.listdir(os.path.join(work, 'tmp'))}")
        return failures
    finally:
        if os.environ.get("E2E_KEEP"):
            print(f"  work files kept in {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


def jobs_case(binary):
    """The same designs made by one process and by several: the same files byte for byte, the same
    error output line for line in the order of the designs, the same status. Two bad designs stand among
    them, each with its line in its place."""
    work = os.path.realpath(tempfile.mkdtemp(prefix="tovrila-cli."))
    try:
        _, env = setting(work)
        designs = []
        for copy in range(3):
            for name, design in DESIGNS.items():
                if name == CP1251_NAME:
                    continue
                copied = f"{copy}-{name}"
                with open(os.path.join(work, copied), "wb") as f:
                    f.write(design.file_bytes())
                designs.append(copied)
        designs.insert(4, "notes.txt")
        designs.insert(9, "gone.txt")
        runs = {}
        for jobs in ("1", "3", "16"):
            out = f"jobs{jobs}/"
            run = subprocess.run([binary, "--jobs", jobs, "--print-pdf", out, "--export-png", out, "--date", DATE,
                                  *designs], cwd=work, env=env, capture_output=True, timeout=120)
            files = {}
            for name in sorted(os.listdir(os.path.join(work, out))):
                files[name] = open(os.path.join(work, out, name), "rb").read()
            runs[jobs] = (run.returncode, run.stderr.decode("utf-8", "replace"), files)
        failures = []
        expected_errors = ("tovrila: notes.txt: Это не файл рисунка купола.\n"
                           "tovrila: gone.txt: Нет такого файла или папки.\n")
        status, errors, files = runs["1"]
        if status != 1 or errors != expected_errors:
            failures.append(f"one job: status {status}, errors {errors!r}")
        if len(files) != 2 * (len(designs) - 2):
            failures.append(f"one job made {len(files)} files, not {2 * (len(designs) - 2)}")
        for jobs in ("3", "16"):
            other_status, other_errors, other_files = runs[jobs]
            if (other_status, other_errors) != (status, errors):
                failures.append(f"{jobs} jobs: status {other_status}, errors {other_errors!r}")
            if other_files.keys() != files.keys():
                failures.append(f"{jobs} jobs made other files: {sorted(set(other_files) ^ set(files))}")
            differing = [name for name in files if other_files.get(name) != files[name]]
            if differing:
                failures.append(f"{jobs} jobs made other bytes in {differing}")
        return failures
    finally:
        shutil.rmtree(work, ignore_errors=True)


def full_disk_case(binary):
    """A form and a picture onto a file system with no room: both fail with the reason, the old files
    stay as they were. Needs root for the small file system; skipped otherwise."""
    work = tempfile.mkdtemp(prefix="tovrila-cli.")
    disk = os.path.join(work, "disk")
    os.mkdir(disk)
    if os.geteuid() != 0 or subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16k", "tmpfs", disk],
                                           capture_output=True).returncode != 0:
        shutil.rmtree(work, ignore_errors=True)
        return None
    try:
        with open(os.path.join(work, "arcwing.txt"), "wb") as f:
            f.write(DESIGNS["arcwing.txt"].file_bytes())
        last = {"arcwing.pdf": b"%PDF-1.4 the last good file", "arcwing.png": PNG + b"the last good file"}
        for name in ("arcwing.pdf", "arcwing.png"):
            with open(os.path.join(disk, name), "wb") as f:
                f.write(last[name])
        with open(os.path.join(disk, "filler"), "wb") as f:
            f.write(b"\0" * 8192)
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "LANGUAGE")}
        run = subprocess.run([binary, "--print-pdf", "disk/", "--export-png", "disk/", "arcwing.txt"], cwd=work,
                             env=dict(env, XDG_RUNTIME_DIR=runtime, LANG="C.UTF-8", LC_ALL="C.UTF-8"),
                             capture_output=True, timeout=60)
        stderr = run.stderr.decode("utf-8", "replace")
        failures = [] if run.returncode == 1 else [f"exit status {run.returncode}, expected 1"]
        for name in ("arcwing.pdf", "arcwing.png"):
            if f"tovrila: arcwing.txt: disk/{name}: На диске нет свободного места." not in stderr:
                failures.append(f"no full-disk reason for {name}: {stderr!r}")
            if open(os.path.join(disk, name), "rb").read() != last[name]:
                failures.append(f"{name} was not kept")
        return failures
    finally:
        subprocess.run(["umount", "-l", disk])
        shutil.rmtree(work, ignore_errors=True)


def hard_link_case(binary):
    """A form and a picture over files of two names each: written in place, both names show the new file
    and it keeps its inode."""
    work = os.path.realpath(tempfile.mkdtemp(prefix="tovrila-cli."))
    try:
        _, env = setting(work)
        for name, start in (("old.pdf", b"%PDF-1.4 the last form"), ("old.png", PNG + b"the last picture")):
            with open(os.path.join(work, name), "wb") as f:
                f.write(start)
            os.link(os.path.join(work, name), os.path.join(work, "second " + name))
        inodes = {name: os.stat(os.path.join(work, name)).st_ino for name in ("old.pdf", "old.png")}
        run = subprocess.run([binary, "--print-pdf", "old.pdf", "--export-png", "old.png", "--date", DATE, "arcwing.txt"],
                             cwd=work, env=env, capture_output=True, timeout=60)
        failures = [] if run.returncode == 0 else [f"exit status {run.returncode}: {run.stderr!r}"]
        for name in ("old.pdf", "old.png"):
            failures += check_output(work, name, "arcwing.txt")
            path = os.path.join(work, name)
            if open(path, "rb").read() != open(os.path.join(work, "second " + name), "rb").read():
                failures.append(f"the second name of {name} keeps other bytes")
            if os.stat(path).st_ino != inodes[name] or os.stat(path).st_nlink != 2:
                failures.append(f"{name} is no longer the file of two names")
        return failures
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    binary = os.path.realpath(sys.argv[1])
    failed = 0
    for case in CASES:
        failures = run_case(binary, case)
        if failures is None:
            print(f"skipped: {case[0]} (another user can be taken only by root)")
            continue
        print(f"{'FAIL' if failures else 'ok'}: {case[0]}", flush=True)
        for failure in failures:
            print(f"  {failure}")
        failed += bool(failures)
    failures = jobs_case(binary)
    print(f"{'FAIL' if failures else 'ok'}: one job and several make the same files and lines", flush=True)
    for failure in failures:
        print(f"  {failure}")
    failed += bool(failures)
    failures = hard_link_case(binary)
    print(f"{'FAIL' if failures else 'ok'}: a hard-linked form and picture are written in place", flush=True)
    for failure in failures:
        print(f"  {failure}")
    failed += bool(failures)
    failures = full_disk_case(binary)
    if failures is None:
        print("skipped: a full disk (a small file system can be mounted only by root)")
    else:
        print(f"{'FAIL' if failures else 'ok'}: a full disk", flush=True)
        for failure in failures:
            print(f"  {failure}")
        failed += bool(failures)
    if failed:
        print(f"FAIL: {failed} cases", file=sys.stderr)
        sys.exit(1)
    print("PASS")


if __name__ == "__main__":
    main()
