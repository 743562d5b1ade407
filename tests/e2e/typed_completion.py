#!/usr/bin/env python3
"""Types a command line at an interactive bash that has the completion loaded, as a user types it, and
prints the arguments the command got, joined by "|". readline inserts the completions itself, quoting
them as the completion asks; a tovrila function stands in for the program and prints its arguments.

Usage: typed_completion.py COMPLETION_FILE KEYS   (a TAB in KEYS is the Tab key; Enter follows)
"""
import os
import pty
import select
import sys
import time

completion, keys = sys.argv[1], sys.argv[2]
pid, fd = pty.fork()
if pid == 0:
    os.environ.update(TERM="dumb", INPUTRC="/dev/null", PS1="$ ", HOME=os.getcwd())
    os.execvp("bash", ["bash", "--norc", "--noprofile", "-i"])

output = b""


def read_until(marker, seconds=10.0):
    """Reads the terminal until MARKER shows, within SECONDS; says whether it did."""
    global output
    deadline = time.monotonic() + seconds
    while marker not in output:
        left = deadline - time.monotonic()
        if left <= 0:
            return False
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            try:
                output += os.read(fd, 4096)
            except OSError:
                return False
    return True


def send(text):
    os.write(fd, text.encode())


# Control-T prints a numbered mark through the shell: readline takes keys in order, so once a mark shows,
# every key typed before it has been handled, the Tab's completion included.
send("source '%s'\n" % completion.replace("'", "'\\''"))
send("tovrila() { printf '<%s>\\n' \"$@\"; echo END-OF-ARGUMENTS; }\n")
send("marks=0; bind -x '\"\\C-t\": marks=$((marks+1)); echo \"mark-$marks\" >&2'\n")
send("echo READY\n")
if not read_until(b"\nREADY"):
    sys.exit("bash did not start: " + output.decode(errors="replace"))
mark = 0
for key in keys:
    send(key)
    if key == "\t":
        mark += 1
        send("\x14")
        if not read_until(b"mark-%d" % mark):
            sys.exit("bash did not complete: " + output.decode(errors="replace"))
output = b""
send("\n")
ended = read_until(b"END-OF-ARGUMENTS")
send("exit\n")
os.waitpid(pid, 0)
if not ended:
    sys.exit("the command did not run: " + output.decode(errors="replace"))
lines = output.decode(errors="replace").replace("\r", "").split("\n")
print("|".join(line[1:-1] for line in lines if line.startswith("<") and line.endswith(">")))
