#include "platform/processes/builtin_interpreter.hpp"
#include "temp_dir.hpp"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace mirl::platform {
namespace {

namespace fs = std::filesystem;

// A fresh directory holding MIRL_APP.TXT, removed with everything in it.
class FileDirectory {
  public:
    std::string file() const { return (dir_.path() / "MIRL_APP.TXT").string(); }
    std::string missing() const { return (dir_.path() / "NOSUCH.TXT").string(); }
    void write(const std::string& bytes) const { std::ofstream(file(), std::ios::binary) << bytes; }

  private:
    e2e::TempDir dir_;
};

std::string run(const std::vector<std::string>& arguments) {
    std::string output;
    run_builtin_interpreter(arguments, [&](std::string_view bytes) { output += bytes; });
    return output;
}

// Stored as is: CR LF line ends, a 0x1A that must not stop TYPE, bytes above 127.
const std::string contents = std::string("line one\r\n\x1A line two \xB3\r\n") + '\0' + "end\r\n";

TEST(BuiltinInterpreter, CarriesOutTypeDelAndTheNulRedirection) {
    struct Case {
        std::string line; // {f} stands for the file, {m} for a missing one
        std::string output;
        bool file_left;
    };
    const Case cases[] = {
        {"TYPE {f}", contents, true},
        {"type {f}", contents, true},
        {"TYPE {f} > NUL", "", true},
        {"Type {f}>nul", "", true},
        {"DEL {f}", "", false},
        {"del {f} > NUL", "", false},
        {"TYPE {m}", "File not found\r\n", true},
        {"DEL {m}", "File not found\r\n", true},
        {"DEL {m} > NUL", "", true},
        {"DIR", "Bad command or file name\r\n", true},
        {"COPY {f} {m}", "Bad command or file name\r\n", true},
        {"TYPE", "Bad command or file name\r\n", true},
        {"TYPE {f} {m}", "Bad command or file name\r\n", true},
        {"TYPE {f} > {m}", "Bad command or file name\r\n", true},
        {"DEL > NUL", "Bad command or file name\r\n", true},
    };
    for (const Case& c : cases) {
        const FileDirectory directory;
        directory.write(contents);
        std::string line = c.line;
        for (const auto& [mark, name] :
             {std::pair{"{f}", directory.file()}, std::pair{"{m}", directory.missing()}}) {
            for (auto at = line.find(mark); at != std::string::npos; at = line.find(mark)) {
                line.replace(at, 3, name);
            }
        }
        EXPECT_EQ(run({"/C", line}), c.output) << c.line;
        EXPECT_EQ(fs::exists(directory.file()), c.file_left) << c.line;
    }
}

// A FIFO would block the open until a writer comes and the reads until it
// goes; TYPE shows regular files only and never waits.
TEST(BuiltinInterpreter, TypeRefusesWhatIsNoRegularFileWithoutWaiting) {
    const FileDirectory directory;
    ASSERT_EQ(::mkfifo(directory.file().c_str(), 0600), 0);
    alarm(10); // a wait for ever fails the test instead of hanging it
    EXPECT_EQ(run({"/C", "TYPE " + directory.file()}), "File not found\r\n");
    const int writer = ::open(directory.file().c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(run({"/C", "TYPE " + directory.file()}), "File not found\r\n");
    ::close(writer);
    EXPECT_EQ(run({"/C", "TYPE /dev/null"}), "File not found\r\n");
    EXPECT_EQ(run({"/C", "TYPE /tmp"}), "Access denied\r\n");
    alarm(0);
    EXPECT_EQ(run({"/C", "DEL " + directory.file()}), "");
    EXPECT_FALSE(fs::exists(directory.file()));
}

TEST(BuiltinInterpreter, WithoutACommandDoesNothing) {
    EXPECT_EQ(run({}), "");
    EXPECT_EQ(run({"DIR"}), "");
}

} // namespace
} // namespace mirl::platform
