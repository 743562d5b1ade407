#pragma once

#include <string>

// A list as GLib writes it, with another program's entry, and an entry of a design that another program
// used as well.
inline const std::string kOtherPrograms = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
  <!-- kept by the desktop -->
  <bookmark href="file:///home/user/notes/packing%20list.txt" added="2026-01-02T10:00:00.000001Z" modified="2026-01-03T11:00:00.000002Z" visited="2026-01-02T10:00:00.000003Z">
    <title>Packing &amp; rigging</title>
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="text/plain"/>
        <bookmark:groups>
          <bookmark:group>Notes</bookmark:group>
        </bookmark:groups>
        <bookmark:applications>
          <bookmark:application name="Text Editor" exec="&apos;gnome-text-editor %u&apos;" modified="2026-01-03T11:00:00.000002Z" count="4"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
  <bookmark href="file:///home/user/wings/arc.txt" added="2026-02-01T08:00:00.000000Z" modified="2026-02-01T08:00:00.000000Z" visited="2026-02-01T08:00:00.000000Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="text/plain"/>
        <bookmark:applications>
          <bookmark:application name="Text Editor" exec="&apos;gnome-text-editor %u&apos;" modified="2026-02-01T08:00:00.000000Z" count="1"/>
          <bookmark:application name="Tovrila" exec="&apos;tovrila %u&apos;" modified="2026-02-01T08:00:00.000000Z" count="2"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
</xbel>
)";
