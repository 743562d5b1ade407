#include "designfile/DesignFile.h"
#include "disk/FileErrorReason.h"
#include "disk/FileInputBuffer.h"
#include "engine/CanopySet.h"
#include "support/PanelLookup.h"
#include "support/TemporaryFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <istream>
#include <set>
#include <string>
#include <unistd.h>

namespace {

TEST(FileInputBuffer, ReadsAFileAsTheBytesInMemoryRead)
{
    // A CR at the last byte of the first 64 KB block and its LF at the first byte of the next: the pair
    // still reads as one line end, so the panel line after it counts.
    std::string bytes = "7-cell canopy\r\nName: Block\r\nSize: \r\nLinks: \r\nLines: \r\nComment: 0\r\n\r\n";
    while (bytes.size() < 64 * 1024 - 1)
        bytes += bytes.size() % 2 == 0 ? "\n" : "x";
    bytes.resize(64 * 1024 - 1);
    bytes += "\r\n2T: RED\r\n";
    bytes += std::string(200000, '\n') + "3T: YEL";
    const TemporaryFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string path = folder.Write("block.txt", bytes);

    CCanopySet fromMemory;
    OrderDetails memoryDetails;
    ASSERT_EQ(DecodeDesignFile(bytes, memoryDetails, fromMemory), kSevenCell);

    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    FileInputBuffer source(fd);
    std::istream in(&source);
    CCanopySet fromDisk;
    OrderDetails diskDetails;
    EXPECT_EQ(ReadDesignFile(in, diskDetails, fromDisk), kSevenCell);
    ::close(fd);
    EXPECT_EQ(source.error(), 0);

    EXPECT_EQ(diskDetails.name, "Block");
    EXPECT_EQ(EncodeDesignFile(kSevenCell, diskDetails, fromDisk),
              EncodeDesignFile(kSevenCell, memoryDetails, fromMemory));
    const CCanopyView &view = *fromDisk.View(kSevenCell);
    EXPECT_EQ(ColourNamed(view, "2T"), Fabric("RED"));
    EXPECT_EQ(ColourNamed(view, "3T"), Fabric("YEL"));
}

TEST(FileInputBuffer, AFailedReadEndsTheInputAndIsKept)
{
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    FileInputBuffer source(fd);
    std::istream in(&source);
    CCanopySet canopies;
    OrderDetails details;
    EXPECT_EQ(ReadDesignFile(in, details, canopies), -1);
    EXPECT_EQ(source.error(), EISDIR);
    ::close(fd);
}

TEST(FileErrorReason, GivesAReasonOfItsOwnForEachErrorTheUserCanMend)
{
    const int errors[] = {ENOSPC,       EACCES, ENOENT, ENOTDIR, EISDIR, EROFS,
                          ENAMETOOLONG, ELOOP,  EMFILE, EFBIG,   EBUSY,  EIO};
    std::set<FileErrorReason> reasons;
    for (const int error : errors) {
        EXPECT_NE(ReasonForError(error), FileErrorReason::SystemError) << error;
        reasons.insert(ReasonForError(error));
    }
    EXPECT_EQ(reasons.size(), std::size(errors));
    EXPECT_EQ(ReasonForError(ENOSPC), FileErrorReason::NoSpace);
    EXPECT_EQ(ReasonForError(EDQUOT), ReasonForError(ENOSPC));
    EXPECT_EQ(ReasonForError(EPERM), ReasonForError(EACCES));
    EXPECT_EQ(ReasonForError(ENFILE), ReasonForError(EMFILE));
    EXPECT_EQ(ReasonForError(ETXTBSY), ReasonForError(EBUSY));
    EXPECT_EQ(ReasonForError(EHOSTDOWN), FileErrorReason::SystemError);
    EXPECT_EQ(ReasonForError(0), FileErrorReason::SystemError);
}

} // namespace
