#include "app_session.hpp"
#include "worked_example.hpp"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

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
    const std::string comspec = (dir.path() / "nowhere" / "interpreter").string();
    auto app = start_with_comspec(dir, comspec);
    app.wait_for_text(hit_any_key);
    const int report = row_of(app, "Illegal function call");
    ASSERT_GT(report, 0) << app.screen_text();
    EXPECT_TRUE(std::regex_match(app.row_text(report), report_line("Illegal function call")))
        << app.screen_text();
    EXPECT_EQ(app.row_text(report + 1), "");
    EXPECT_EQ(app.row_text(report + 2), hit_any_key);
    EXPECT_EQ(app.type_until_exit(" "), (ExitStatus{5, 0}));
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
    // The cause on standard error, which is this terminal: below the last
    // screen, once the terminal is given back.
    const std::string cause = "mirlapp: the command interpreter COMSPEC=" + comspec +
                              " could not be started: No such file or directory";
    EXPECT_EQ(app.row_text(report + 3), cause.substr(0, 80)) << app.screen_text();

    // Closed before the command: complete on disk.
    const std::string file = dir.read("MIRL_APP.TXT");
    EXPECT_TRUE(file.starts_with("MIRLList Application\r\n")) << file;
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 17);
}

// Where the system's process start reports an interpreter that cannot be run
// as a child that exits with status 127, the program still learns that it did
// not start; and an interpreter that runs and ends with 127 is no failure.
TEST(Commands, AnInterpreterThatCannotStartIsError5AlsoWhereTheStartReportsExit127) {
    struct Case {
        const char* name;
        const char* script; // written as the interpreter; null: none is there
        fs::perms mode;
        ExitStatus status;
        std::string reason; // on standard error after "could not be started: "
    };
    const Case cases[] = {
        {"nothing of that name", nullptr, fs::perms::none, {5, 0}, "No such file or directory"},
        {"a file that may not be run",
         "#!/bin/sh\n",
         fs::perms::owner_read | fs::perms::owner_write,
         {5, 0},
         "Permission denied"},
        {"an interpreter that runs and ends with 127",
         "#!/bin/sh\necho \"$@\" > ran.txt\nexit 127\n",
         fs::perms::owner_all,
         {0, 0},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path comspec = dir.path() / "interpreter";
        if (c.script != nullptr) {
            std::ofstream(comspec) << c.script;
            fs::permissions(comspec, c.mode);
        }
        auto app = PtySession::start(
            {.binary = MIRLAPP_BINARY,
             .env = {{"COMSPEC", comspec.string()}, {"LD_PRELOAD", EXEC_FAILURE_AS_EXIT_127}},
             .cwd = dir.str(),
             .input_from = Input::file,
             .input = std::string(test::worked_example_answers) + "y\r",
             .capture_stderr = true});
        EXPECT_EQ(app.wait_exit(), c.status) << app.screen_text();
        if (c.reason.empty()) {
            EXPECT_EQ(app.captured_stderr(), "");
            EXPECT_EQ(dir.read("ran.txt"), "/C TYPE MIRL_APP.TXT\n");
            EXPECT_GT(row_of(app, "has been saved under the name"), 0) << app.screen_text();
        } else {
            EXPECT_EQ(app.captured_stderr(),
                      "mirlapp: the command interpreter COMSPEC=" + comspec.string() +
                          " could not be started: " + c.reason + "\n");
            EXPECT_GT(row_of(app, "Illegal function call"), 0) << app.screen_text();
        }
    }
}

// The interpreter gets "/C" and the command line, kept whole, and the
// terminal in its own modes; what it prints stands at the cursor, line by
// line, and the program goes on below it.
TEST(Commands, AnExternalInterpretersOutputLandsAtTheCursor) {
    TempDir dir;
    const std::string script =
        dir.write_script("command.sh", "echo \"$# arguments: [$1] [$2]\"\n"
                                       "stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e -icanon "
                                       "-e echo -e -echo | tr '\\n' ' '\n"
                                       "echo\n"
                                       "echo 'on standard error' >&2\n");
    auto app = start_with_comspec(dir, script);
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

// The interpreter, and every program it starts, inherits standard input,
// output and error and no other descriptor of the program's: not the ends
// of the pipe its output is taken through, nor anything the program opened.
// (The program was started with those three alone.)
TEST(Commands, TheInterpreterInheritsNoDescriptorButTheStandardOnes) {
    TempDir dir;
    // A program the interpreter starts lists its descriptors, its own one
    // on the listed directory among them.
    const std::string script =
        dir.write_script("list.sh", "exec ls -l /proc/self/fd/ > descriptors.txt\n");
    auto app = start_with_comspec(dir, script);
    app.wait_for_text(review_question);
    const std::string listing = dir.read("descriptors.txt");
    std::vector<std::string> inherited;
    static const std::regex entry(" ([0-9]+) -> (.*)");
    static const std::regex own_directory("/proc/[0-9]+/fd");
    for (auto it = std::sregex_iterator(listing.begin(), listing.end(), entry);
         it != std::sregex_iterator(); ++it) {
        if (!std::regex_match((*it)[2].str(), own_directory)) {
            inherited.push_back((*it)[1]);
        }
    }
    std::sort(inherited.begin(), inherited.end());
    EXPECT_EQ(inherited, (std::vector<std::string>{"0", "1", "2"})) << listing;
    app.type("y\r");
    EXPECT_EQ(app.wait_exit(), (ExitStatus{0, 0}));
}

// "y" and Enter typed while a slow interpreter shows the file wait for the
// review's question and confirm there, although the terminal, in its modes
// as found meanwhile, turned that Enter into a line feed. The interpreter
// shows the file once they are typed.
TEST(Commands, AnAnswerTypedWhileACommandRunsIsTakenAsTyped) {
    TempDir dir;
    const std::string script =
        dir.write_script("slow.sh", "echo showing\n"
                                    "while [ ! -e typed ]; do sleep 0.02; done\n"
                                    "sleep 0.1\n"
                                    "cat MIRL_APP.TXT\n");
    auto app = start_with_comspec(dir, script);
    app.wait_for_text("showing");
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start())) << "lent to the interpreter";
    app.type("y\r");
    std::ofstream(dir.path() / "typed");
    EXPECT_EQ(app.wait_exit(), (ExitStatus{0, 0}));
    EXPECT_GT(row_of(app, "has been saved under the name"), 0) << app.screen_text();
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
}

// While the interpreter runs, SIGINT is its business: one sent to the
// program meanwhile is dropped, not kept as a Ctrl-Break for the review's
// answer, which then confirms the application as typed.
TEST(Commands, ASigintWhileTheInterpreterRunsIsDropped) {
    TempDir dir;
    const std::string script =
        dir.write_script("waiting.sh", "echo interpreter-started\n"
                                       "while [ ! -e go ]; do sleep 0.02; done\n"
                                       "cat MIRL_APP.TXT\n");
    auto app = start_with_comspec(dir, script);
    app.wait_for_text("interpreter-started");
    ::kill(app.pid(), SIGINT);
    ::kill(app.pid(), SIGINT);
    std::ofstream(dir.path() / "go");
    app.wait_for_text(review_question);
    app.wait_quiet();
    ASSERT_EQ(row_of(app, "*Break*"), 0) << app.screen_text();
    app.type("y\r");
    EXPECT_EQ(app.wait_exit(), (ExitStatus{0, 0}));
    EXPECT_GT(row_of(app, "has been saved under the name"), 0) << app.screen_text();
    EXPECT_EQ(dir.read("MIRL_APP.TXT"), test::worked_example_file);
}

} // namespace
} // namespace mirl::e2e
