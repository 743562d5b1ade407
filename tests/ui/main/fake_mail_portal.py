#!/usr/bin/python3
"""A desktop e-mail portal for tests, on the session bus that DBUS_SESSION_BUS_ADDRESS names: it owns
org.freedesktop.portal.Desktop and answers ComposeEmail by writing what it was handed into OUT_FOLDER:
subject.txt, and attachment-N with the bytes read from each descriptor, then done.txt last.

Usage: fake_mail_portal.py OUT_FOLDER
"""

import os
import sys

from gi.repository import Gio, GLib

XML = """
<node>
  <interface name="org.freedesktop.portal.Email">
    <method name="ComposeEmail">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""

out = sys.argv[1]
loop = GLib.MainLoop()


def read_all(fd):
    chunks = []
    while True:
        chunk = os.read(fd, 65536)
        if not chunk:
            return b"".join(chunks)
        chunks.append(chunk)


def on_call(connection, sender, path, interface, method, parameters, invocation):
    _, options = parameters.unpack()
    fds = invocation.get_message().get_unix_fd_list()
    with open(os.path.join(out, "subject.txt"), "w", encoding="utf-8") as f:
        f.write(options.get("subject", ""))
    handles = parameters.get_child_value(1).lookup_value("attachment_fds", GLib.VariantType("ah"))
    count = handles.n_children() if handles is not None else 0
    for i in range(count):
        fd = fds.get(handles.get_child_value(i).get_handle())
        with open(os.path.join(out, f"attachment-{i}"), "wb") as f:
            f.write(read_all(fd))
        os.close(fd)
    with open(os.path.join(out, "done.txt"), "w") as f:
        f.write(str(count))
    invocation.return_value(GLib.Variant("(o)", ("/org/freedesktop/portal/desktop/request/1_1/mail",)))


def on_bus(connection, name):
    info = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]
    connection.register_object("/org/freedesktop/portal/desktop", info, on_call, None, None)


def on_name(connection, name):
    with open(os.path.join(out, "ready.txt"), "w") as f:
        f.write(name)


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE, on_bus,
                 on_name, lambda *a: loop.quit())
loop.run()
