#include "platform/system/files.hpp"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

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

} // namespace
} // namespace mirl::platform
