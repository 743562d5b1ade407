// The batch's output folders, made before its first job.
#include "batch/BatchRun.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

FolderFailure MakeOutputFolders(const std::vector<std::string> &folders)
{
    for (const std::string &folder : folders) {
        // Each parent in turn, from the first that is named: "a/b/c/" makes a, a/b and a/b/c.
        for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
            const std::string path = folder.substr(0, end);
            if (!path.empty() && ::mkdir(path.c_str(), 0777) != 0) {
                const int error = errno;
                struct stat info {
                };
                if (error != EEXIST)
                    return {folder, error};
                if (::stat(path.c_str(), &info) != 0)
                    return {folder, errno};
                if (!S_ISDIR(info.st_mode))
                    return {folder, ENOTDIR};
            }
            if (end == std::string::npos)
                break;
        }
    }
    return {};
}
