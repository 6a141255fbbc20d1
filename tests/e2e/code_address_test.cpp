// The code address of the fatal error report names the call of the operation
// that failed: each call its own address, the same in every run, and a place
// in the program's own image.
#include "app_session.hpp"
#include "worked_example.hpp"

#include <algorithm>
#include <cstdint>
#include <elf.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace mirl::e2e {
namespace {

namespace fs = std::filesystem;

enum class Interpreter {
    built_in,
    missing,   // COMSPEC names nothing: the show command fails
    only_once, // shows the file and removes itself: the delete command fails
};

struct Ending {
    std::string message;
    std::string address; // XXXX:XXXX
};

// The report that ends mirlapp run in a directory of its own, with `keys`
// from a file.
Ending reported(std::string keys, Interpreter interpreter) {
    TempDir dir;
    std::vector<std::pair<std::string, std::string>> env;
    if (interpreter == Interpreter::missing) {
        env.emplace_back("COMSPEC", (dir.path() / "no-such-interpreter").string());
    } else if (interpreter == Interpreter::only_once) {
        env.emplace_back("COMSPEC",
                         dir.write_script("once.sh", "cat MIRL_APP.TXT\nrm -f \"$0\"\n"));
    }
    auto app = PtySession::start({.binary = MIRLAPP_BINARY,
                                  .env = env,
                                  .cwd = dir.str(),
                                  .input_from = Input::file,
                                  .input = std::move(keys),
                                  .capture_stdout = true});
    app.wait_exit();
    static const std::regex report(
        "\n([A-Za-z/ -]+) in module DIREVAD  at address ([0-9A-F]{4}:[0-9A-F]{4})\r?\n");
    std::smatch found;
    if (!std::regex_search(app.captured_stdout(), found, report)) {
        ADD_FAILURE() << "no report in:\n" << app.captured_stdout();
        return {};
    }
    return {found[1], found[2]};
}

struct Range {
    std::uint64_t first;
    std::uint64_t end;
};

// The program's image as it is loaded, counted from its first byte (where
// the linker puts the image's start): its loadable segments, from the
// binary's own program headers.
std::vector<Range> image_of(const std::string& binary) {
    std::ifstream in(binary, std::ios::binary);
    Elf64_Ehdr header{};
    in.read(reinterpret_cast<char*>(&header), sizeof header);
    if (!in || std::string_view(reinterpret_cast<const char*>(header.e_ident), SELFMAG) != ELFMAG ||
        header.e_ident[EI_CLASS] != ELFCLASS64) {
        ADD_FAILURE() << binary << " is no 64-bit ELF file";
        return {};
    }
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    in.seekg(static_cast<std::streamoff>(header.e_phoff));
    in.read(reinterpret_cast<char*>(segments.data()),
            static_cast<std::streamsize>(segments.size() * sizeof(Elf64_Phdr)));
    std::uint64_t image_start = UINT64_MAX;
    for (const Elf64_Phdr& segment : segments) {
        if (segment.p_type == PT_LOAD) {
            image_start = std::min(image_start, segment.p_vaddr);
        }
    }
    std::vector<Range> image;
    for (const Elf64_Phdr& segment : segments) {
        if (segment.p_type == PT_LOAD) {
            const std::uint64_t first = segment.p_vaddr - image_start;
            image.push_back({first, first + segment.p_memsz});
        }
    }
    EXPECT_FALSE(image.empty()) << binary << " has no loadable segment";
    return image;
}

::testing::AssertionResult within(const std::string& address, const std::vector<Range>& image) {
    const std::uint64_t value = (std::stoull(address.substr(0, 4), nullptr, 16) << 16) |
                                std::stoull(address.substr(5, 4), nullptr, 16);
    std::ostringstream segments;
    for (const Range& range : image) {
        if (value >= range.first && value < range.end) {
            return ::testing::AssertionSuccess();
        }
        segments << ' ' << std::hex << std::uppercase << range.first << '-' << range.end;
    }
    return ::testing::AssertionFailure()
           << address << " lies outside the program's image:" << segments.str();
}

TEST(CodeAddress, EachFailingCallHasAnAddressOfItsOwnInEveryRun) {
    const std::vector<Range> image = image_of(MIRLAPP_BINARY);
    const std::string answers(test::worked_example_answers);
    struct Case {
        const char* name;
        std::string keys;
        Interpreter interpreter;
        std::string message;
    };
    // Input that ends at each question in turn; several are asked through
    // one call of a shared asker, and still each names its own.
    const std::string contact = "Harbor\r312\r555\r0147\rSam\r";
    const std::string to_hours = contact + "9\rRNGD\r";
    const std::string to_multinode = to_hours + "y\r3\r11\r";
    const std::string to_comments = to_multinode + "y\r1\r";
    const std::string end_of_input = "Input past end of file";
    const Case cases[] = {
        {"show", answers, Interpreter::missing, "Illegal function call"},
        {"delete", answers + "n\r", Interpreter::only_once, "Illegal function call"},
        {"name of the BBS", "Harbor", Interpreter::built_in, end_of_input},
        {"area code", "Harbor\r", Interpreter::built_in, end_of_input},
        {"computer system", contact, Interpreter::built_in, end_of_input},
        {"24-hour BBS", to_hours, Interpreter::built_in, end_of_input},
        {"UART settings", to_hours + "y\r", Interpreter::built_in, end_of_input},
        {"modem", to_hours + "y\r3\r", Interpreter::built_in, end_of_input},
        {"multi-node", to_multinode, Interpreter::built_in, end_of_input},
        {"number of lines", to_multinode + "y\r", Interpreter::built_in, end_of_input},
        {"first comment", to_comments, Interpreter::built_in, end_of_input},
        {"second comment", to_comments + "\r", Interpreter::built_in, end_of_input},
    };
    std::map<std::string, std::string> named; // address -> case
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ending first = reported(c.keys, c.interpreter);
        EXPECT_EQ(first.message, c.message);
        EXPECT_TRUE(within(first.address, image));
        EXPECT_EQ(reported(c.keys, c.interpreter).address, first.address) << "run to run";
        const auto [where, fresh] = named.emplace(first.address, c.name);
        EXPECT_TRUE(fresh) << first.address << " is also the address of " << where->second;
    }
}

} // namespace
} // namespace mirl::e2e
