#include "pty_session.hpp"
#include "temp_dir.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace mirl::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view hit_any_key = "Hit any key to return to system";
constexpr std::string_view review_question =
    "Is all of this information correct to your understanding?";

// A whole application, answer by answer, up to the review, which shows the
// file with "TYPE MIRL_APP.TXT".
constexpr std::string_view all_answers = "Harbor Light BBS\r312\r555\r0147\rSam Example\r"
                                         "9\r!!!!\r????\rHome-grown door system\r"
                                         "y\r3\r11\ry\r1\r"
                                         "Adult section: none\r\r\r\r\r";

bool same_modes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), b.c_cc);
}

PtySession start_with_comspec(const TempDir& dir, const std::string& comspec) {
    auto app = PtySession::start(
        {.binary = MIRLAPP_BINARY, .env = {{"COMSPEC", comspec}}, .cwd = dir.str()});
    app.wait_for_text("Name of BBS      :");
    app.type(all_answers);
    return app;
}

int row_of(const PtySession& app, std::string_view text) {
    for (int row = 1; row <= 25; ++row) {
        if (app.row_text(row).find(text) != std::string::npos) {
            return row;
        }
    }
    return 0;
}

TEST(Commands, AnInterpreterThatIsNotThereEndsTheProgramWithError5) {
    TempDir dir;
    auto app = start_with_comspec(dir, (dir.path() / "nowhere" / "COMMAND.COM").string());
    app.wait_for_text(hit_any_key);
    const int report = row_of(app, "Illegal function call");
    ASSERT_GT(report, 0) << app.screen_text();
    EXPECT_TRUE(std::regex_match(
        app.row_text(report),
        std::regex("Illegal function call in module DIREVAD  at address [0-9A-F]{4}:[0-9A-F]{4}")))
        << app.screen_text();
    EXPECT_EQ(app.row_text(report + 1), "");
    EXPECT_EQ(app.row_text(report + 2), hit_any_key);
    EXPECT_EQ(app.type_until_exit(" "), (ExitStatus{5, 0}));
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));

    // Closed before the command: complete on disk.
    const std::string file = dir.read("MIRL_APP.TXT");
    EXPECT_TRUE(file.starts_with("MIRLList Application\r\n")) << file;
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 17);
}

// The interpreter gets "/C" and the command line, kept whole, and the
// terminal in its own modes; what it prints stands at the cursor, line by
// line, and the program goes on below it.
TEST(Commands, AnExternalInterpretersOutputLandsAtTheCursor) {
    TempDir dir;
    const fs::path script = dir.path() / "command.sh";
    std::ofstream(script) << "#!/bin/sh\n"
                             "echo \"$# arguments: [$1] [$2]\"\n"
                             "stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e -icanon -e echo "
                             "-e -echo | tr '\\n' ' '\n"
                             "echo\n"
                             "echo 'on standard error' >&2\n";
    fs::permissions(script, fs::perms::owner_all);
    auto app = start_with_comspec(dir, script.string());
    app.wait_for_text(review_question);
    app.wait_quiet();

    EXPECT_EQ(app.row_text(1).substr(0, 30), "MIRLList Application Generator");
    EXPECT_EQ(app.row_text(3), "2 arguments: [/C] [TYPE MIRL_APP.TXT]") << app.screen_text();
    EXPECT_EQ(app.row_text(4), "icanon echo");
    EXPECT_EQ(app.row_text(5), "on standard error");
    EXPECT_EQ(app.row_text(6), "");
    EXPECT_EQ(app.row_text(7), review_question);
    EXPECT_FALSE(same_modes(app.modes_now(), app.modes_at_start())) << "raw again";

    app.type("y\r");
    EXPECT_EQ(app.wait_exit(), (ExitStatus{0, 0}));
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
}

} // namespace
} // namespace mirl::e2e
