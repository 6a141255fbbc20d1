// The application that MIRL_APP.TXT held when the program started, kept as
// MIRL_APP.BAK through the real binary: every ending without a new
// application leaves it there byte for byte, and says so last of all.
#include "app_session.hpp"
#include "worked_example.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace mirl::e2e {
namespace {

namespace fs = std::filesystem;

// Made last time, with the bytes a file may hold that text does not.
const std::string earlier = "MIRLList Application\r\n\r\nAn earlier board \x1a\xff\r\n";
constexpr std::string_view notice = "mirlapp: the earlier application is kept in MIRL_APP.BAK";

void put_earlier_files(const TempDir& dir) {
    std::ofstream(dir.path() / "MIRL_APP.TXT", std::ios::binary) << earlier;
    std::ofstream(dir.path() / "MIRL_APP.BAK", std::ios::binary) << "an older backup\r\n";
}

TEST(EarlierApplication, EveryEndingWithoutANewApplicationLeavesItInTheBackup) {
    struct Case {
        const char* name;
        Input input_from;
        std::string input;
        ExitStatus status;
        std::string file; // MIRL_APP.TXT at the end; "" also when it is gone
        bool notice;
    };
    const std::string answers(test::worked_example_answers);
    const Case cases[] = {
        {"Ctrl-C at the first question", Input::pty, "", {0, 0}, "", true},
        {"a rejection that ends the program", Input::file, answers + "n\rn\r", {0, 0}, "", true},
        {"input that ends at the first question", Input::file, "Harbor", {62, 0}, "", true},
        {"an accepted application",
         Input::file,
         answers + "y\r",
         {0, 0},
         std::string(test::worked_example_file),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        put_earlier_files(dir);
        auto app = PtySession::start({.binary = MIRLAPP_BINARY,
                                      .cwd = dir.str(),
                                      .input_from = c.input_from,
                                      .input = c.input,
                                      .capture_stderr = true});
        if (c.input_from == Input::pty) {
            app.wait_for_text("Name of BBS      :");
            app.wait_quiet();
            app.type("\x03");
            app.wait_for_text(hit_any_key);
            EXPECT_EQ(app.type_until_exit(" "), c.status);
        } else {
            EXPECT_EQ(app.wait_exit(), c.status);
        }
        EXPECT_EQ(dir.read("MIRL_APP.BAK"), earlier);
        EXPECT_EQ(dir.read("MIRL_APP.TXT"), c.file);
        const std::string& errors = app.captured_stderr();
        EXPECT_EQ(errors.ends_with(std::string(notice) + "\n"), c.notice) << errors;
    }
}

// With standard error the terminal, the line follows the last screen once
// the terminal is given back: no sequence comes after it.
TEST(EarlierApplication, TheNoticeAtTheTerminalStandsBelowTheLastScreen) {
    TempDir dir;
    put_earlier_files(dir);
    auto app = start_in(dir);
    app.wait_for_text("Name of BBS      :");
    app.wait_quiet();
    app.type("\x03");
    app.wait_for_text(hit_any_key);
    EXPECT_EQ(app.type_until_exit(" "), (ExitStatus{0, 0}));
    EXPECT_EQ(app.row_text(13), "Name of BBS      :  *Break*") << app.screen_text();
    EXPECT_EQ(app.row_text(14), hit_any_key);
    EXPECT_EQ(app.row_text(15), notice);
    EXPECT_EQ(app.cursor().row, 16);
    EXPECT_EQ(app.cursor().column, 1);
    const std::string& out = app.output();
    EXPECT_LT(out.rfind('\x1b'), out.rfind(notice)) << "written after the terminal is given back";
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
    EXPECT_EQ(dir.read("MIRL_APP.BAK"), earlier);
}

// The name of the file in `folder` but MIRL_APP.TXT that process `pid` has
// open: the copy under way ("#inode (deleted)" while it has no name), or "".
std::string copy_open_in(pid_t pid, const fs::path& folder) {
    std::error_code error;
    const fs::path descriptors = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& entry : fs::directory_iterator(descriptors, error)) {
        const fs::path file = fs::read_symlink(entry.path(), error);
        if (!error && file.parent_path() == folder && file.filename() != "MIRL_APP.TXT") {
            return file.filename().string();
        }
    }
    return "";
}

bool makes_unnamed_files(const fs::path& folder) {
    const int file = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (file >= 0) {
        ::close(file);
    }
    return file >= 0;
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A signal that ends the program while a large earlier application is being
// copied: nothing of the copy is left, and the application and the older
// backup stay as they were. Where the file system makes files without a
// name the copy has none until it is whole, and not even a kill leaves it;
// where it does not (NO_UNNAMED_FILES), a crash removes the copy.
TEST(EarlierApplication, ASignalDuringItsCopyLeavesNothingOfIt) {
    struct Case {
        const char* name;
        int signal;
        bool unnamed; // the file system makes files without a name
    };
    const Case cases[] = {
        {"SIGQUIT", SIGQUIT, true},
        {"SIGSEGV", SIGSEGV, true},
        {"SIGKILL", SIGKILL, true},
        {"SIGQUIT without unnamed files", SIGQUIT, false},
        {"SIGSEGV without unnamed files", SIGSEGV, false},
        {"SIGXCPU without unnamed files", SIGXCPU, false},
    };
    // Large enough for the copy to take a while after it is seen to start.
    std::string large;
    for (int line = 0; large.size() < 32 * 1024 * 1024; ++line) {
        large += "An earlier board, line " + std::to_string(line) + "\r\n";
    }
    const std::string older = "an older backup\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path folder = fs::canonical(dir.path());
        if (c.unnamed && !makes_unnamed_files(folder)) {
            std::cout << "Left out, the file system here makes no file without a name: " << c.name
                      << '\n';
            continue;
        }
#ifdef MIRL_STATIC_PROGRAM
        if (!c.unnamed) {
            std::cout << "Left out, nothing is preloaded into a static program: " << c.name << '\n';
            continue;
        }
#endif
        std::ofstream(folder / "MIRL_APP.TXT", std::ios::binary) << large;
        std::ofstream(folder / "MIRL_APP.BAK", std::ios::binary) << older;
        PtyOptions options{.binary = "/bin/sh",
                           // No core left in the folder either.
                           .arguments = {"-c", "ulimit -c 0; exec \"$0\"", MIRLAPP_BINARY},
                           .cwd = folder.string()};
        if (!c.unnamed) {
            options.env = {{"LD_PRELOAD", NO_UNNAMED_FILES}};
        }
        auto app = PtySession::start(options);
        std::string copy;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (copy.empty() && std::chrono::steady_clock::now() < deadline) {
            copy = copy_open_in(app.pid(), folder);
        }
        ASSERT_NE(copy, "") << "the copy was not seen";
        EXPECT_EQ(copy.starts_with("MIRL_APP.BAK."), !c.unnamed) << copy;
        ::kill(app.pid(), c.signal);
        EXPECT_EQ(app.wait_exit(), (ExitStatus{-1, c.signal}));
        EXPECT_EQ(names_in(folder), (std::vector<std::string>{"MIRL_APP.BAK", "MIRL_APP.TXT"}));
        EXPECT_EQ(dir.read("MIRL_APP.BAK"), older) << "the copy was whole before the signal";
        EXPECT_TRUE(dir.read("MIRL_APP.TXT") == large);
    }
}

} // namespace
} // namespace mirl::e2e
