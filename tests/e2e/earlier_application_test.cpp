// The application that MIRL_APP.TXT held when the program started, kept as
// MIRL_APP.BAK through the real binary: every ending without a new
// application leaves it there byte for byte, and says so last of all.
#include "app_session.hpp"
#include "worked_example.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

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

} // namespace
} // namespace mirl::e2e
