"""Writes what a screen reader finds in the shown window of the given name, one line each: every label's
text as "label<TAB>text" and every push button as "button<TAB>name<TAB>x y width height" (its screen
rectangle). Exits 1 when no such window is there."""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def walk(node, out, depth=0):
    if depth > 20:
        return
    role = node.get_role_name()
    name = node.get_name() or ""
    if role == "label" and name:
        out.append(f"label\t{name}")
    elif role == "push button":
        box = node.get_extents(Atspi.CoordType.SCREEN)
        out.append(f"button\t{name}\t{box.x} {box.y} {box.width} {box.height}")
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, out, depth + 1)


def main():
    wanted = sys.argv[1]
    desktop = Atspi.get_desktop(0)
    for a in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(a)
        if app is None:
            continue
        for w in range(app.get_child_count()):
            window = app.get_child_at_index(w)
            if window is not None and window.get_name() == wanted:
                out = []
                walk(window, out)
                print("\n".join(out), flush=True)
                return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
