/*
 * Checks how a program's startup inputs are read: its arguments, its environment variables and the
 * memory it can reserve. Most tests loop over a table of inputs and expected results, so a new
 * case is usually one more row. The COMSPEC lookup and the codeset check get their inputs
 * directly, while the tests of read_environment change the real process environment through a
 * scoped guard that must still be alive when the call is made. The memory test compares the
 * process's address space before and after a reserve is built.
 */
#include "platform/system/environment.hpp"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace mirl::platform {
namespace {

constexpr ProgramTexts program{.name = "prog", .help = "Usage: prog [--help | --version]\n"};

TEST(CommandLine, HelpVersionAndEverythingElse) {
    struct Case {
        std::vector<const char*> arguments;
        CommandLineAction action;
        int status;
        std::string_view text;
    };
    // The first argument that does not fit is the one reported: a lone --help is accepted, but
    // after it --version is one too many and gets the blame, while in "x --help" the blame falls
    // on x. The argument lists leave out the program name.
    const Case cases[] = {
        {{}, CommandLineAction::run, 0, ""},
        {{"--help"}, CommandLineAction::help, 0, program.help},
        {{"--version"}, CommandLineAction::version, 0, "prog 1.0\n"},
        {{"-h"},
         CommandLineAction::usage_error,
         2,
         "prog: unexpected argument '-h'; usage: prog [--help | --version]\n"},
        {{""},
         CommandLineAction::usage_error,
         2,
         "prog: unexpected argument ''; usage: prog [--help | --version]\n"},
        {{"--help", "--version"},
         CommandLineAction::usage_error,
         2,
         "prog: unexpected argument '--version'; usage: prog [--help | --version]\n"},
        {{"x", "--help"},
         CommandLineAction::usage_error,
         2,
         "prog: unexpected argument 'x'; usage: prog [--help | --version]\n"},
    };
    for (const Case& c : cases) {
        const CommandLine got = read_command_line(c.arguments, program);
        EXPECT_EQ(got.action, c.action) << c.arguments.size();
        EXPECT_EQ(command_line_status(got.action), c.status);
        EXPECT_EQ(got.text, c.text);
    }
}

TEST(FindComspec, TakesTheFirstExactUpperCaseEntryVerbatim) {
    struct Case {
        std::vector<const char*> environment;
        std::optional<std::string> interpreter;
    };
    // Only the first '=' ends the name, so later '=' signs and trailing spaces belong to the
    // value. An entry without '=' is no match, nor is a name that merely contains COMSPEC.
    const Case cases[] = {
        {{"PATH=/bin", "COMSPEC=/opt/my shell/cmd=x "}, "/opt/my shell/cmd=x "},
        {{"COMSPEC=/first", "COMSPEC=/second"}, "/first"},
        {{"COMSPEC="}, ""},
        {{"comspec=/lower"}, std::nullopt},
        {{"ComSpec=/mixed", "XCOMSPEC=/x", "COMSPEC2=/y", "COMSPEC"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<const char*> environment = c.environment;
        // The lookup gets a bare pointer and no length, so the null entry marks the end, as in
        // environ. It is added before data() is taken because push_back may move the array.
        environment.push_back(nullptr);
        EXPECT_EQ(find_comspec(environment.data()), c.interpreter);
    }
}

// Sets or removes one environment variable for the life of a test.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before set() runs, since changing the environment may invalidate
        // the pointer from getenv.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        set(value);
    }
    // If the variable was not set at the start, old_ is empty and this removes it again.
    ~ScopedVariable() { set(old_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // Only the pointer is kept, so the name must outlive the guard; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

// The interpreter is the one named by exactly COMSPEC, whatever else the
// environment holds.
TEST(Environment, NamesTheInterpreterByTheExactName) {
    struct Case {
        std::optional<std::string> upper;
        std::optional<std::string> lower;
        std::optional<std::string> interpreter;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, "/bin/lower", std::nullopt},
        {"/opt/board tools/command.sh", "/bin/lower", "/opt/board tools/command.sh"},
    };
    for (const Case& c : cases) {
        const ScopedVariable upper("COMSPEC", c.upper);
        const ScopedVariable lower("comspec", c.lower);
        EXPECT_EQ(read_environment().comspec, c.interpreter);
    }
}

// The locale's codeset decides UTF-8, in the C library's order of the
// variables; a locale that is named but not installed here (a user's
// LANG=xx_YY.UTF-8 over ssh) still says what the terminal speaks.
TEST(Environment, Utf8LocaleInstalledOrNot) {
    struct Case {
        std::optional<std::string> lc_all;
        std::optional<std::string> lc_ctype;
        std::optional<std::string> lang;
        bool utf8;
    };
    // LC_ALL outranks LC_CTYPE, which outranks LANG: with LC_ALL=C a UTF-8 LANG counts for
    // nothing. A modifier such as @euro does not hide the codeset before it.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "C.UTF-8", true},
        {std::nullopt, std::nullopt, "xx_YY.UTF-8", true},
        {std::nullopt, std::nullopt, "xx_YY.utf8@euro", true},
        {std::nullopt, "xx_YY.UTF-8", "C", true},
        {"xx_YY.UTF-8", "C", "C", true},
        {std::nullopt, std::nullopt, "xx_YY.ISO-8859-1", false},
        {std::nullopt, std::nullopt, "xx_YY", false},
        {std::nullopt, std::nullopt, "C", false},
        {std::nullopt, std::nullopt, std::nullopt, false},
        {"C", std::nullopt, "xx_YY.UTF-8", false},
        {"", "", "xx_YY.UTF-8", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lc_all.value_or("-") + " " + c.lc_ctype.value_or("-") + " " +
                     c.lang.value_or("-"));
        // All three are set or removed for each row, so the locale of the machine running the
        // tests cannot leak in.
        const ScopedVariable lc_all("LC_ALL", c.lc_all);
        const ScopedVariable lc_ctype("LC_CTYPE", c.lc_ctype);
        const ScopedVariable lang("LANG", c.lang);
        EXPECT_EQ(read_environment().utf8_locale, c.utf8);
    }
}

TEST(Environment, Utf8CodesetNames) {
    EXPECT_TRUE(is_utf8_codeset("UTF-8"));
    EXPECT_TRUE(is_utf8_codeset("utf8"));
    EXPECT_TRUE(is_utf8_codeset("Utf-8"));
    EXPECT_FALSE(is_utf8_codeset("ANSI_X3.4-1968"));
    EXPECT_FALSE(is_utf8_codeset("ISO-8859-1"));
    EXPECT_FALSE(is_utf8_codeset(""));
}

// The bytes of address space the process holds (VmSize), from /proc.
std::size_t address_space() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmSize:")) {
            // Skips the seven characters of "VmSize:"; stoul then passes over the blanks and stops
            // at the unit. The figure is in kB, so 1234 gives 1263616 bytes.
            return std::stoul(line.substr(7)) * 1024;
        }
    }
    return 0;
}

TEST(MemoryReserve, TheCheckedHeadroomIsGivenBackAndOnlyTheKeptBytesStay) {
    constexpr std::size_t headroom = std::size_t{1} << 30;
    const std::size_t before = address_space();
    // Zero means no VmSize line was found, and the comparison below would then prove nothing.
    ASSERT_GT(before, 0u);
    MemoryReserve reserve(headroom, 4096);
    EXPECT_TRUE(reserve.available());
    // Half the headroom, 512 MiB, is the margin: the 4096 kept bytes and incidental growth fit
    // well within it, but a 1 GiB mapping still held would not.
    EXPECT_LT(address_space(), before + headroom / 2);
}

} // namespace
} // namespace mirl::platform
