#include "app_session.hpp"
#include "worked_example_file.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace mirl::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view review_question =
    "Is all of this information correct to your understanding?";

// The whole worked example typed, up to the review, which shows the file
// with "TYPE MIRL_APP.TXT".
PtySession start_with_comspec(const TempDir& dir, const std::string& comspec) {
    auto app = PtySession::start(
        {.binary = MIRLAPP_BINARY, .env = {{"COMSPEC", comspec}}, .cwd = dir.str()});
    app.wait_for_text("Name of BBS      :");
    app.type(test::worked_example_answers);
    return app;
}

TEST(Commands, AnInterpreterThatIsNotThereEndsTheProgramWithError5) {
    TempDir dir;
    const std::string comspec = (dir.path() / "nowhere" / "COMMAND.COM").string();
    auto app = start_with_comspec(dir, comspec);
    app.wait_for_text(hit_any_key);
    const int report = row_of(app, "Illegal function call");
    ASSERT_GT(report, 0) << app.screen_text();
    // The cause just above, on standard error, which is this terminal; a
    // line longer than the screen wraps.
    const int cause = row_of(app, "mirlapp: the command interpreter COMSPEC=");
    ASSERT_GT(cause, 0) << app.screen_text();
    std::string cause_text;
    for (int row = cause; row < report; ++row) {
        cause_text += app.row_text(row);
    }
    EXPECT_EQ(cause_text, "mirlapp: the command interpreter COMSPEC=" + comspec +
                              " could not be started: No such file or directory");
    EXPECT_TRUE(std::regex_match(app.row_text(report), report_line("Illegal function call")))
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

// "y" and Enter typed while a slow interpreter shows the file wait for the
// review's question and confirm there, although the terminal, in its modes
// as found meanwhile, turned that Enter into a line feed. The interpreter
// shows the file once they are typed.
TEST(Commands, AnAnswerTypedWhileACommandRunsIsTakenAsTyped) {
    TempDir dir;
    const fs::path script = dir.path() / "slow.sh";
    std::ofstream(script) << "#!/bin/sh\n"
                             "echo showing\n"
                             "while [ ! -e typed ]; do sleep 0.02; done\n"
                             "sleep 0.1\n"
                             "cat MIRL_APP.TXT\n";
    fs::permissions(script, fs::perms::owner_all);
    auto app = start_with_comspec(dir, script.string());
    app.wait_for_text("showing");
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start())) << "lent to the interpreter";
    app.type("y\r");
    std::ofstream(dir.path() / "typed");
    EXPECT_EQ(app.wait_exit(), (ExitStatus{0, 0}));
    EXPECT_GT(row_of(app, "has been saved under the name"), 0) << app.screen_text();
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
}

} // namespace
} // namespace mirl::e2e
