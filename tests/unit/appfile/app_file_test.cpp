// The application file: its bytes from the answers, then the file through
// the real file system. Every case of the file runs its steps in a forked
// child inside a fresh directory, so that limits, users and a removed
// directory stay in the child; the parent then looks at what is left on disk.
#include "appfile/app_file.hpp"
#include "console/run_time_error.hpp"
#include "file_permissions.hpp"
#include "scratch_directory.hpp"
#include "temp_dir.hpp"
#include "worked_example.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <map>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace mirl {
namespace {

using test::become_nobody;
using test::harbor_light_answers;
using test::nobody;
using test::worked_example_file;

// The bytes.

// The lines of a file whose every line ends in CR LF, without the line ends.
std::vector<std::string> lines_of(const std::string& content) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (auto end = content.find("\r\n"); end != std::string::npos;
         end = content.find("\r\n", start)) {
        lines.push_back(content.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, content.size()) << "bytes after the last line end";
    return lines;
}

TEST(AppFileContent, HarborLightExampleByteForByte) {
    ASSERT_EQ(worked_example_file.size(), 280u);
    EXPECT_EQ(app_file_content(harbor_light_answers()), worked_example_file);
}

struct LayoutCase {
    const char* name;
    std::function<void(ApplicationAnswers&)> change;
    // Line number (from 1) to its expected text; every other line stays as
    // in the Harbor Light file.
    std::map<int, std::string> lines;
};

TEST(AppFileContent, ChangedAnswersChangeOnlyTheirLines) {
    const LayoutCase cases[] = {
        {"name of 16 characters",
         [](ApplicationAnswers& a) {
             a.board_name = "Kestrel Loft BBS";
             a.name_pad = 18;
         },
         {{5, "312-555-0147   Kestrel Loft BBS                  PC/????  *8#S"}}},
        {"name of 34 characters",
         [](ApplicationAnswers& a) {
             a.board_name = "Kestrel Loft Northern Shore System";
             a.name_pad = 0;
         },
         {{5, "312-555-0147   Kestrel Loft Northern Shore SystemPC/????  *8#S"}}},
        {"name of 40 characters",
         [](ApplicationAnswers& a) {
             a.board_name = "Northern Shore Amateur Radio Exchange #1";
             a.name_pad = -6;
         },
         {{5, "312-555-0147   Northern Shore Amateur Radio Exchange #1PC/????  "
              "*8#S"}}},
        {"empty name",
         [](ApplicationAnswers& a) {
             a.board_name.clear();
             a.name_pad = 34;
         },
         {{5, "312-555-0147                                     PC/????  *8#S"}}},
        {"every answer empty",
         [](ApplicationAnswers& a) { a = ApplicationAnswers{}; },
         {{5, "   /  "}, {6, "Sysop's Name:  "}, {9, ""}, {13, ""}, {14, ""}}},
        {"comment of 200 characters",
         [](ApplicationAnswers& a) { a.comment_3 = std::string(200, 'w'); },
         {{15, std::string(200, 'w')}}},
        {"end-of-file mark and bytes above 127",
         [](ApplicationAnswers& a) {
             a.sysop_name = "Jos\x82 \x1A";
             a.comment_1 = "\x1A\x80\xB0\xDB\xFF";
             a.comment_5 = "\x1A";
         },
         {{6, "Sysop's Name:  Jos\x82 \x1A"}, {13, "\x1A\x80\xB0\xDB\xFF"}, {17, "\x1A"}}},
        {"single-line board",
         [](ApplicationAnswers& a) { a.lines_code.clear(); },
         {{5, "312-555-0147   Harbor Light BBS                  PC/????  *8#"}}},
        {"descriptions answered with empty lines",
         [](ApplicationAnswers& a) {
             a.system_note = "System:  ";
             a.software_note = "BBS Software:  ";
             a.hours_note = "BBS Hours:  ";
         },
         {{8, "System:  "}, {9, "BBS Software:  "}, {10, "BBS Hours:  "}}},
    };
    const std::vector<std::string> example = lines_of(std::string(worked_example_file));
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        ApplicationAnswers answers = harbor_light_answers();
        c.change(answers);
        const std::vector<std::string> lines = lines_of(app_file_content(answers));
        ASSERT_EQ(lines.size(), 17u);
        for (int number = 1; number <= 17; ++number) {
            const auto expected = c.lines.find(number);
            EXPECT_EQ(lines[number - 1],
                      expected != c.lines.end() ? expected->second : example[number - 1])
                << "line " << number;
        }
    }
}

TEST(AppFileContent, CodesStandInTheirColumns) {
    struct Case {
        std::string board_name;
        std::int16_t name_pad;
        std::string::size_type system_column; // counted from 1
        std::string::size_type line_length;
    };
    const Case cases[] = {{"Harbor Light BBS", 18, 50, 62},
                          {"Kestrel Loft Northern Shore System", 0, 50, 62},
                          {"Northern Shore Amateur Radio Exchange #1", -6, 56, 68},
                          {"", 34, 50, 62}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board_name);
        ApplicationAnswers answers = harbor_light_answers();
        answers.board_name = c.board_name;
        answers.name_pad = c.name_pad;
        const std::string record = lines_of(app_file_content(answers)).at(4);
        EXPECT_EQ(record.size(), c.line_length);
        EXPECT_EQ(record.find("PC/????"), c.system_column - 1);
    }
}

// The file.

void put_file(const char* name, const std::string& bytes, mode_t mode) {
    std::ofstream(name, std::ios::binary) << bytes;
    ::chmod(name, mode);
}

// What stands under `name` in the current directory.
std::string on_disk(const char* name) {
    struct stat status {};
    if (::lstat(name, &status) != 0) {
        return "missing";
    }
    if (S_ISDIR(status.st_mode)) {
        return "directory";
    }
    if (S_ISFIFO(status.st_mode)) {
        return "fifo";
    }
    if (S_ISLNK(status.st_mode)) {
        return "link to " + std::filesystem::read_symlink(name).string();
    }
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    // Its mode taken, a file the case made unreadable is read all the same,
    // by its owner or by root.
    ::chmod(name, status.st_mode | S_IRUSR);
    std::ifstream file(name, std::ios::binary);
    return std::string("file ") + mode + " " +
           std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Closes the application file's descriptor behind its owner's back, as if
// the system had dropped it.
void drop_descriptor() {
    DIR* fds = ::opendir("/proc/self/fd");
    std::vector<int> found;
    for (dirent* entry = ::readdir(fds); entry != nullptr; entry = ::readdir(fds)) {
        const std::string link = "/proc/self/fd/" + std::string(entry->d_name);
        std::error_code error;
        const auto target = std::filesystem::read_symlink(link, error);
        if (!error && target.filename() == app_file_name) {
            found.push_back(std::atoi(entry->d_name));
        }
    }
    ::closedir(fds);
    for (const int fd : found) {
        ::close(fd);
    }
}

bool limit(int resource, rlim_t value) {
    rlimit limits{};
    ::getrlimit(resource, &limits);
    limits.rlim_cur = value;
    return ::setrlimit(resource, &limits) == 0;
}

// One thing done to the file; steps without a name leave no mark in the trace.
struct Step {
    const char* name;
    void (*run)(AppFile& file);
};

const Step create{"create", [](AppFile& file) { file.create_app_file(); }};
const Step write{"write", [](AppFile& file) { file.write_app_file(harbor_light_answers()); }};
const Step write_blank{"write", [](AppFile& file) { file.write_app_file(ApplicationAnswers{}); }};
const Step close{"close", [](AppFile& file) { file.close_open_files(); }};
const Step drop{nullptr, [](AppFile&) { drop_descriptor(); }};

// Runs the steps on one AppFile in a forked child; returns what each step
// raised ("create 0, write 61, close 0"), 0 where it raised nothing.
std::string run_in_child(bool (*prepare)(), const std::vector<Step>& steps) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_fds[0]);
        ::umask(022);
        std::string trace;
        AppFile file;
        // The sanitizers' type check needs a pipe the first time it meets a
        // class: let it meet AppFile before a limit on descriptors bites.
        file.close_open_files();
        if (prepare != nullptr && !prepare()) {
            trace = "preparation failed";
        } else {
            for (const Step& step : steps) {
                int number = 0;
                try {
                    step.run(file);
                } catch (const RunTimeError& error) {
                    number = error.number;
                }
                if (step.name != nullptr) {
                    trace += (trace.empty() ? "" : ", ") + std::string(step.name) + " " +
                             std::to_string(number);
                }
            }
        }
        const bool sent =
            ::write(pipe_fds[1], trace.data(), trace.size()) == static_cast<ssize_t>(trace.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipe_fds[1]);
    // A child that hangs (an open that blocks) is killed after a hard limit.
    std::string trace;
    char buffer[256];
    pollfd readable{pipe_fds[0], POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&readable, 1, 10'000);
        if (ready == 0) {
            ::kill(child, SIGKILL);
            trace += " (child hung)";
            break;
        }
        const ssize_t n = ready < 0 ? -1 : ::read(pipe_fds[0], buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EINTR)) {
            break;
        }
        trace.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    }
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        trace += " (child failed)";
    }
    return trace;
}

const std::string harbor_light(worked_example_file);
const std::string old_content =
    "An older application that is longer than the new one.\r\n" + std::string(1000, '#') + "\r\n";

struct FileCase {
    const char* name;
    void (*arrange)(); // in the parent, in the fresh directory
    bool (*prepare)(); // in the child, before the steps
    std::vector<Step> steps;
    std::string trace;
    std::string left_on_disk;
    std::string backup = "missing"; // what stands under MIRL_APP.BAK afterwards
};

// Copies of MIRL_APP.TXT that never took the backup's name.
std::vector<std::string> partial_copies() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(std::string(backup_file_name) + ".")) {
            names.push_back(name);
        }
    }
    return names;
}

TEST(AppFile, ThroughTheFileSystem) {
    const FileCase cases[] = {
        {"a new file is created and written",
         [] {},
         [] {
             ::umask(027);
             return true;
         },
         {create, write},
         "create 0, write 0",
         "file 0640 " + harbor_light},
        {"a longer existing file is replaced",
         [] { put_file(app_file_name, old_content, 0600); },
         nullptr,
         {create, write},
         "create 0, write 0",
         "file 0600 " + harbor_light,
         "file 0600 " + old_content},
        {"an ending before the file is written leaves it empty",
         [] { put_file(app_file_name, old_content, 0644); },
         nullptr,
         {create, close, close},
         "create 0, close 0, close 0",
         "file 0644 ",
         "file 0644 " + old_content},
        {"an empty earlier file is not kept",
         [] { put_file(app_file_name, "", 0644); },
         nullptr,
         {create, close},
         "create 0, close 0",
         "file 0644 "},
        {"an older backup is replaced",
         [] {
             put_file(app_file_name, old_content, 0640);
             put_file(backup_file_name, "the backup before\r\n", 0600);
         },
         nullptr,
         {create, write},
         "create 0, write 0",
         "file 0640 " + harbor_light,
         "file 0640 " + old_content},
        // Without privileges, a copy made without a name can be named only
        // through /proc.
        {"an older backup is replaced by a user without privileges",
         [] {
             put_file(app_file_name, old_content, 0640);
             put_file(backup_file_name, "the backup before\r\n", 0600);
             if (!test::file_permissions_bind()) {
                 EXPECT_EQ(::chown(".", nobody, nobody), 0);
                 EXPECT_EQ(::chown(app_file_name, nobody, nobody), 0);
                 EXPECT_EQ(::chown(backup_file_name, nobody, nobody), 0);
             }
         },
         become_nobody,
         {create, write},
         "create 0, write 0",
         "file 0640 " + harbor_light,
         "file 0640 " + old_content},
        // Followed, the link would lead the copy back onto the file itself.
        {"a link named MIRL_APP.BAK is replaced, not followed",
         [] {
             put_file(app_file_name, old_content, 0644);
             std::filesystem::create_symlink(app_file_name, backup_file_name);
         },
         nullptr,
         {create, close},
         "create 0, close 0",
         "file 0644 ",
         "file 0644 " + old_content},
        {"a file reached through a link is kept",
         [] {
             put_file("application.txt", old_content, 0644);
             std::filesystem::create_symlink("application.txt", app_file_name);
         },
         nullptr,
         {create, write},
         "create 0, write 0",
         "link to application.txt",
         "file 0644 " + old_content},
        // The copy takes the name the link goes through: the file is not
        // emptied, and its bytes are still what the link shows.
        {"a link to MIRL_APP.BAK",
         [] {
             put_file(backup_file_name, old_content, 0644);
             std::filesystem::create_symlink(backup_file_name, app_file_name);
         },
         nullptr,
         {create},
         "create 75",
         "link to MIRL_APP.BAK",
         "file 0644 " + old_content},
        {"a directory named MIRL_APP.BAK",
         [] {
             put_file(app_file_name, old_content, 0644);
             ::mkdir(backup_file_name, 0755);
         },
         nullptr,
         {create, close},
         "create 75, close 0",
         "file 0644 " + old_content,
         "directory"},
        {"a directory that may not be written",
         [] {
             put_file(app_file_name, old_content, 0666);
             ::chmod(".", 0555);
         },
         become_nobody,
         {create},
         "create 75",
         "file 0666 " + old_content},
        {"an earlier file that may not be read",
         [] {
             put_file(app_file_name, old_content, 0200);
             if (!test::file_permissions_bind()) {
                 EXPECT_EQ(::chown(".", nobody, nobody), 0);
                 EXPECT_EQ(::chown(app_file_name, nobody, nobody), 0);
             }
         },
         become_nobody,
         {create},
         "create 75",
         "file 0200 " + old_content},
        {"a medium without room for the backup",
         [] { put_file(app_file_name, old_content, 0644); },
         [] { return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && limit(RLIMIT_FSIZE, 100); },
         {create},
         "create 61",
         "file 0644 " + old_content},
        {"a further cycle holds only its own application",
         [] {},
         nullptr,
         {create, write, create, write_blank},
         "create 0, write 0, create 0, write 0",
         "file 0644 "
         "MIRLList Application\r\n"
         "\r\n"
         "Board Information\r\n"
         "=================\r\n"
         "   /  \r\n"
         "Sysop's Name:  \r\n"
         "\r\n\r\n\r\n\r\n\r\n"
         "Additional Comments:\r\n"
         "\r\n\r\n\r\n\r\n\r\n"},
        {"a directory of that name",
         [] { ::mkdir(app_file_name, 0755); },
         nullptr,
         {create, close},
         "create 75, close 0",
         "directory"},
        {"the current directory has been removed",
         [] {},
         [] {
             return ::mkdir("gone", 0755) == 0 && ::chdir("gone") == 0 && ::rmdir("../gone") == 0;
         },
         {create},
         "create 76",
         "missing"},
        {"a read-only file",
         [] {
             put_file(app_file_name, old_content, 0444);
             if (!test::file_permissions_bind()) {
                 // Only the file's mode may stand in the way, not the directory.
                 EXPECT_EQ(::chown(".", nobody, nobody), 0);
                 EXPECT_EQ(::chown(app_file_name, nobody, nobody), 0);
             }
         },
         become_nobody,
         {create},
         "create 75",
         "file 0444 " + old_content},
        {"a FIFO that nobody reads",
         [] { ::mkfifo(app_file_name, 0644); },
         nullptr,
         {create},
         "create 68",
         "fifo"},
        {"no further file may be opened",
         [] { put_file(app_file_name, old_content, 0644); },
         [] { return limit(RLIMIT_NOFILE, 0); },
         {create},
         "create 67",
         "file 0644 " + old_content},
        {"the device is full",
         [] { std::filesystem::create_symlink("/dev/full", app_file_name); },
         nullptr,
         {create, write, close},
         "create 0, write 61, close 0",
         "link to /dev/full"},
        // Closed at once: a descriptor still open would be found and dropped,
        // and the close at the end would then fail.
        {"the medium fills after 100 bytes",
         [] {},
         [] { return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && limit(RLIMIT_FSIZE, 100); },
         {create, write, drop, close},
         "create 0, write 61, close 0",
         "file 0644 " + harbor_light.substr(0, 100)},
        {"the system drops the open file",
         [] {},
         nullptr,
         {create, drop, write, close, close},
         "create 0, write 75, close 75, close 0",
         "file 0644 "},
        {"writing without a created file", [] {}, nullptr, {write}, "write 75", "missing"},
    };
    // Under a fake root no file can be denied to the test: those cases are
    // left out there.
    const bool denials = test::denials_can_be_arranged();
    for (const FileCase& c : cases) {
        if (c.prepare == become_nobody && !denials) {
            std::cout << "Left out, file permissions do not bind here: " << c.name << '\n';
            continue;
        }
        SCOPED_TRACE(c.name);
        test::ScratchDirectory directory;
        c.arrange();
        EXPECT_EQ(run_in_child(c.prepare, c.steps), c.trace);
        EXPECT_EQ(on_disk(app_file_name), c.left_on_disk);
        EXPECT_EQ(on_disk(backup_file_name), c.backup);
        EXPECT_EQ(partial_copies(), std::vector<std::string>{});
        // Writable again for its removal, whatever the case took away.
        ::chmod(".", 0700);
    }
}

// The descriptors open in this process.
int open_descriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

// Keeping the earlier application leaves nothing open behind it: once the
// file is closed, the process holds the descriptors it held before.
TEST(AppFile, TheBackupCopyLeavesNoDescriptorOpen) {
    test::ScratchDirectory directory;
    put_file(app_file_name, "an earlier application\r\n", 0644);
    const int before = open_descriptors();
    {
        AppFile file;
        file.create_app_file();
        EXPECT_TRUE(file.earlier_application_in_backup());
        file.close_open_files();
    }
    EXPECT_EQ(open_descriptors(), before);
}

} // namespace
} // namespace mirl
