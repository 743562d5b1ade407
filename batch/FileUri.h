#pragma once

#include <optional>
#include <string>
#include <string_view>

// The file an argument names: the path of a file: URI (as file managers pass it), percent-decoded to
// its bytes as GLib's g_filename_from_uri decodes it (without loading GLib), or else the argument itself
// as a path. A URI of this machine only: "file:///p", "file://localhost/p" or "file:/p"; nothing for one
// of another machine, with a query or fragment, a broken or NUL escape, an escaped '/', or no absolute
// path.
std::optional<std::string> PathOfFileArgument(std::string_view argument);
