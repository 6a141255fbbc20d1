#include "platform/system/files.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace mirl::platform {
namespace {

// Every row of the table, and a code it does not name: the run-time error
// for each when the file is created and when it is written.
TEST(FileErrors, NumbersDependOnTheOperation) {
    struct Case {
        int os_error;
        int on_create;
        int on_write;
    };
    const Case cases[] = {
        {ENOENT, 76, 75},  {ENOTDIR, 76, 75},   {ENAMETOOLONG, 76, 75},
        {EACCES, 75, 75},  {EISDIR, 75, 75},    {EPERM, 75, 75},
        {ELOOP, 75, 75},   {EINVAL, 75, 75},    {EAGAIN, 70, 70},
        {ETXTBSY, 70, 70}, {EBUSY, 70, 70},     {ENOSPC, 67, disk_full_error},
        {EDQUOT, 67, 61},  {EFBIG, 67, 61},     {EMFILE, 67, 75},
        {ENFILE, 67, 75},  {EROFS, 70, 70},     {ENXIO, 68, 68},
        {ENODEV, 68, 68},  {ENOMEDIUM, 71, 71}, {EMEDIUMTYPE, 72, 72},
        {EIO, 57, 25},     {EOVERFLOW, 67, 75}, // not in the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.os_error));
        EXPECT_EQ(create_error_number(c.os_error), c.on_create);
        EXPECT_EQ(write_error_number(c.os_error), c.on_write);
    }
}

// An errno left at EINTR by an earlier call is no interrupted read: every
// byte is copied, and the copy ends.
TEST(BackupCopy, AnEarlierInterruptionLeavesTheCopyWhole) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::string room = (std::filesystem::temp_directory_path() / "mirl-backup-XXXXXX").string();
    ASSERT_NE(::mkdtemp(room.data()), nullptr);
    std::filesystem::current_path(room);
    const std::string content(40000, 'x');
    std::ofstream("APP.TXT", std::ios::binary) << content;
    {
        WriteOnlyFile file;
        ASSERT_EQ(file.open("APP.TXT"), 0);
        errno = EINTR;
        const BackupCopy copy = file.keep_backup_copy("APP.TXT", "APP.BAK");
        EXPECT_TRUE(copy.made);
        EXPECT_EQ(copy.error, 0);
    }
    std::ifstream backup("APP.BAK", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(backup), {}), content);
    std::filesystem::current_path(before);
    std::filesystem::remove_all(room);
}

} // namespace
} // namespace mirl::platform
