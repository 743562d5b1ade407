// Writes a desktop's list of recent files of at least the size given, as GLib writes it, for
// scripts/desktop-list-costs.sh.
#include "LongRecentList.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE BYTES\n", argv[0]);
        return 2;
    }
    const std::string list = LongRecentList(std::strtoull(argv[2], nullptr, 10));
    std::FILE *file = std::fopen(argv[1], "wb");
    if (!file || std::fwrite(list.data(), 1, list.size(), file) != list.size() || std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
