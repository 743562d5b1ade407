#include "batch/FileUri.h"

#include <glib.h>
#include <memory>

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && g_ascii_strncasecmp(text.data(), start.data(), start.size()) == 0;
}

struct GFreeDeleter {
    void operator()(char *text) const { g_free(text); }
};

} // namespace

std::optional<std::string> PathOfFileArgument(std::string_view argument)
{
    if (!StartsWithNoCase(argument, "file:"))
        return std::string(argument);
    // GLib makes a file URI with every '?' escaped, so one left bare starts a query, which names no file;
    // GLib itself would keep it in the name. A NUL would cut the URI short of what was given.
    if (argument.find_first_of(std::string_view("?\0", 2)) != std::string_view::npos)
        return std::nullopt;
    const std::string uri(argument);
    char *host = nullptr;
    const std::unique_ptr<char, GFreeDeleter> path(g_filename_from_uri(uri.c_str(), &host, nullptr));
    const std::unique_ptr<char, GFreeDeleter> hostName(host);
    if (!path)
        return std::nullopt;
    // A file of this machine only: no host, or "localhost" in any case.
    if (hostName && g_ascii_strcasecmp(hostName.get(), "localhost") != 0)
        return std::nullopt;
    return std::string(path.get());
}
