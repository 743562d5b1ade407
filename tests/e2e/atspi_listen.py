"""Writes every focus and every change of a name that a screen reader is told of, one line each: the
event, its detail, and the role and name of the object it is about. It says "listening" once its listeners are registered, so
a program started after that line tells it of every focus."""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def told(event):
    try:
        role = event.source.get_role_name()
        name = event.source.get_name()
    except Exception as error:  # an object gone before it was read
        role, name = "?", f"({error})"
    print(f"{event.type}\t{event.detail1}\t{role}\t{name}", flush=True)


def main():
    listener = Atspi.EventListener.new(told)
    for event in ("object:state-changed:focused", "object:property-change:accessible-name"):
        if not listener.register(event):
            print(f"cannot listen to {event}", file=sys.stderr)
            return 1
    print("listening", flush=True)
    Atspi.event_main()
    return 0


if __name__ == "__main__":
    sys.exit(main())
