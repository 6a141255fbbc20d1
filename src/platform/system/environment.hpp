// What the program is started with: its command line, which it answers
// itself for --help and --version before anything else is touched; its
// environment, read once at start into one Environment that main hands to
// the pieces that need it; and room in memory for its ending.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mirl::platform {

enum class CommandLineAction { run, help, version, usage_error };

struct CommandLine {
    CommandLineAction action = CommandLineAction::run;
    std::string text; // what to print: to standard output, or for an error to standard error
    std::string name; // the program's, for what it says on standard error
};

// What a program says of itself: its name and the whole text of --help.
struct ProgramTexts {
    std::string_view name;
    std::string_view help;
};

// `arguments` without the program's name: none, --help or --version. The
// version is the build's.
CommandLine read_command_line(std::span<const char* const> arguments, const ProgramTexts& program);

// The exit status of an action that ends the program before it starts.
int command_line_status(CommandLineAction action);

// Writes the text of an action other than run where it belongs, and returns
// its exit status. A text for standard output that could not be written
// there is a failure: its cause goes to standard error, and the status is 1.
int answer_command_line(const CommandLine& command_line);

// The environment as the program found it at start.
struct Environment {
    std::optional<std::string> term;
    std::optional<std::string> colorterm;
    std::optional<std::string> no_color;
    std::optional<std::string> tmux;
    // GNU screen's session name, set inside it (and inherited by a tmux
    // started there).
    std::optional<std::string> sty;
    // xterm names itself to its children, so its other TERM names (xterm-16color)
    // can have the 256 colours that every xterm of this century shows.
    std::optional<std::string> xterm_version;
    // The command interpreter it names (find_comspec).
    std::optional<std::string> comspec;
    // The codeset of the user's LC_CTYPE locale is UTF-8.
    bool utf8_locale = false;
};

// TERM, COLORTERM, NO_COLOR, TMUX, STY, XTERM_VERSION, COMSPEC and the codeset of
// the user's locale; the program's own locale is left as it is.
Environment read_environment();

// The interpreter that `entries` (a null-terminated list of NAME=value
// entries) names: the value of its first entry that begins with exactly
// "COMSPEC=", unchanged.
std::optional<std::string> find_comspec(const char* const* entries);

// The name of a character set is UTF-8 ("UTF-8", "utf8" in any case).
bool is_utf8_codeset(std::string_view name);

// Memory kept back at start for the ending of a program that has run out of
// it: under a tight limit (RLIMIT_AS) a library that cannot get memory may
// crash instead of failing, and the report itself needs a little.
class MemoryReserve {
  public:
    // Checks that `headroom` bytes of address space can be had (what the
    // start-up needs, the libraries' own included, lies well below), then
    // keeps `kept` bytes of the heap aside.
    MemoryReserve(std::size_t headroom, std::size_t kept) noexcept;

    // False when the check or the keeping failed: the program cannot start.
    bool available() const { return available_; }
    // Gives the kept bytes back to the heap, for the report to use.
    void release() noexcept { kept_.reset(); }

  private:
    bool available_ = false;
    std::unique_ptr<char[]> kept_;
};

} // namespace mirl::platform
