#include "disk/SaveTarget.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the system follows on one path before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

SaveTarget Failed(int error)
{
    SaveTarget target;
    target.error = error;
    return target;
}

std::string Join(const std::string &folder, const std::string &name)
{
    return folder.ends_with('/') ? folder + name : folder + '/' + name;
}

} // namespace

std::string SaveTarget::Path() const
{
    return Join(folder, name);
}

SaveTarget ResolveSaveTarget(const std::string &path)
{
    std::string current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        const std::size_t slash = current.find_last_of('/');
        const std::string parent = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : current.substr(0, slash);
        const std::string name = slash == std::string::npos ? current : current.substr(slash + 1);
        // A path that ends in a slash, "." or ".." names a folder, never a file to write.
        if (name.empty() || name == "." || name == "..")
            return Failed(EISDIR);
        const std::unique_ptr<char, decltype(&std::free)> real(::realpath(parent.c_str(), nullptr),
                                                               &std::free);
        if (!real)
            return Failed(errno);
        SaveTarget target;
        target.folder = real.get();
        target.name = name;
        struct stat info {
        };
        if (::lstat(target.Path().c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return target;
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(target.Path().c_str(), link.data(), link.size());
        if (length < 0)
            return Failed(errno);
        if (static_cast<std::size_t>(length) >= link.size())
            return Failed(ENAMETOOLONG);
        link.resize(static_cast<std::size_t>(length));
        current = link.starts_with('/') ? link : Join(target.folder, link);
    }
    return Failed(ELOOP);
}
