#include "platform/system/files.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Each test in a directory of its own, the current one while it runs.
class BackupCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(::mkdtemp(room_.data()), nullptr);
        std::filesystem::current_path(room_);
    }
    void TearDown() override {
        std::filesystem::current_path(before_);
        std::filesystem::remove_all(room_);
    }

    const std::filesystem::path before_ = std::filesystem::current_path();
    std::string room_ = (std::filesystem::temp_directory_path() / "mirl-backup-XXXXXX").string();
};

// An errno left at EINTR by an earlier call is no interrupted read: every
// byte is copied, and the copy ends.
TEST_F(BackupCopy, AnEarlierInterruptionLeavesTheCopyWhole) {
    const std::string content(40000, 'x');
    std::ofstream("APP.TXT", std::ios::binary) << content;
    {
        WriteOnlyFile file;
        ASSERT_EQ(file.open("APP.TXT"), 0);
        errno = EINTR;
        const platform::BackupCopy copy = file.keep_backup_copy("APP.TXT", "APP.BAK");
        EXPECT_TRUE(copy.made);
        EXPECT_EQ(copy.error, 0);
    }
    std::ifstream backup("APP.BAK", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(backup), {}), content);
}

#if defined(__x86_64__)
// The backup's name lasts through a power cut: the directory is synced once
// the copy has taken it, before the caller empties the file. The copy is
// made by a traced child, whose system calls are watched.
TEST_F(BackupCopy, TheDirectoryIsSyncedAfterTheCopyTakesItsName) {
    std::ofstream("APP.TXT") << "bytes";
    const pid_t child = ::fork();
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
            ::_exit(2);
        }
        ::raise(SIGSTOP);
        WriteOnlyFile file;
        ::_exit(file.open("APP.TXT") == 0 && file.keep_backup_copy("APP.TXT", "APP.BAK").made ? 0
                                                                                              : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status)) {
        GTEST_SKIP() << "no tracing here";
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD);
    const std::string descriptors = "/proc/" + std::to_string(child) + "/fd/";
    bool renamed = false;
    bool synced_after = false;
    for (;;) {
        ASSERT_EQ(::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr), 0);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (!WIFSTOPPED(status)) {
            break;
        }
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            continue;
        }
        user_regs_struct regs{};
        ::ptrace(PTRACE_GETREGS, child, nullptr, &regs);
        if (static_cast<long>(regs.rax) != -ENOSYS) {
            continue; // the end of a call, not its start
        }
        const auto call = static_cast<long>(regs.orig_rax);
        if (call == SYS_rename || call == SYS_renameat || call == SYS_renameat2) {
            renamed = true;
        } else if (renamed && (call == SYS_fsync || call == SYS_fdatasync)) {
            std::error_code error;
            synced_after = synced_after ||
                           std::filesystem::read_symlink(descriptors + std::to_string(regs.rdi),
                                                         error) == std::filesystem::current_path();
        }
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(renamed);
    EXPECT_TRUE(synced_after);
}
#endif

} // namespace
} // namespace mirl::platform
