/*
 * Turns what the process is started with into plain values: the argument list into one action with
 * its text, the environment and locale into one struct, and a trial mapping plus a heap block into
 * a yes or no about memory. read_command_line only decides and builds text; answer_command_line
 * does the writing and yields the exit status. read_environment gathers copies of the variables
 * and briefly switches the process-wide LC_CTYPE locale to learn the codeset.
 */
#include "platform/system/environment.hpp"

#include "platform/system/letter_case.hpp"
#include "platform/system/streams.hpp"

#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

extern char** environ;

namespace mirl::platform {

namespace {

constexpr std::string_view comspec_prefix = "COMSPEC=";

// A variable that is set but empty gives an empty string, distinct from nullopt for one that is
// not set. The value is copied, so later changes to the environment do not reach it.
std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

// The locale name the C library would take for LC_CTYPE.
std::string locale_name() {
    // The order is the precedence: LC_ALL overrides LC_CTYPE, which overrides LANG. An empty value
    // counts as unset and the next name is tried.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

bool locale_is_utf8() {
    // Asks the C library, then puts the program's own locale back: nothing
    // else in the program depends on the user's locale.
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer refers to.
    const std::string saved = current != nullptr ? current : "C";
    bool utf8 = false;
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        utf8 = is_utf8_codeset(nl_langinfo(CODESET));
    } else {
        // A locale that is not installed still says what the terminal speaks.
        const std::string name = locale_name();
        const auto dot = name.find('.');
        if (dot != std::string::npos) {
            const auto end = name.find('@', dot);
            // For "de_DE.UTF-8@euro", dot is 5 and end is 11, so five characters from index 6 give
            // "UTF-8". Without a modifier end is npos, the count becomes huge and substr stops at
            // the end of the name.
            utf8 = is_utf8_codeset(std::string_view(name).substr(dot + 1, end - dot - 1));
        }
    }
    // Must come after nl_langinfo, which answers for the locale in force at the time of the call.
    std::setlocale(LC_CTYPE, saved.c_str());
    return utf8;
}

} // namespace

CommandLine read_command_line(std::span<const char* const> arguments, const ProgramTexts& program) {
    const std::string name(program.name);
    if (arguments.empty()) {
        return {CommandLineAction::run, {}, name};
    }
    const std::string_view first = arguments.front() != nullptr ? arguments.front() : "";
    if (arguments.size() == 1 && first == "--help") {
        return {CommandLineAction::help, std::string(program.help), name};
    }
    if (arguments.size() == 1 && first == "--version") {
        return {CommandLineAction::version, name + " " MIRL_VERSION "\n", name};
    }
    // After a good first argument the second is the one too many.
    const bool first_is_known = first == "--help" || first == "--version";
    // Index 1 exists here: a known first argument standing alone has already returned above. Both
    // "--help x" and "x --help" therefore report x.
    const char* const odd = first_is_known ? arguments[1] : arguments.front();
    return {CommandLineAction::usage_error,
            name + ": unexpected argument '" + std::string(odd != nullptr ? odd : "") +
                "'; usage: " + name + " [--help | --version]\n",
            name};
}

int command_line_status(CommandLineAction action) {
    return action == CommandLineAction::usage_error ? 2 : 0;
}

int answer_command_line(const CommandLine& command_line) {
    if (command_line.action == CommandLineAction::usage_error) {
        // The result is not looked at: the status is 2 whether or not the message got out.
        write_all(STDERR_FILENO, command_line.text);
    } else if (!write_all(STDOUT_FILENO, command_line.text)) {
        write_output_failure(command_line.name);
        return 1;
    }
    return command_line_status(command_line.action);
}

Environment read_environment() {
    return {
        .term = variable("TERM"),
        .colorterm = variable("COLORTERM"),
        .no_color = variable("NO_COLOR"),
        .tmux = variable("TMUX"),
        .sty = variable("STY"),
        .xterm_version = variable("XTERM_VERSION"),
        .comspec = find_comspec(environ),
        .utf8_locale = locale_is_utf8(),
    };
}

std::optional<std::string> find_comspec(const char* const* entries) {
    for (; *entries != nullptr; ++entries) {
        const std::string_view entry = *entries;
        // The prefix includes the equals sign, so "COMSPEC2=a" does not match, while a bare
        // "COMSPEC=" gives an empty string rather than nullopt.
        if (entry.starts_with(comspec_prefix)) {
            return std::string(entry.substr(comspec_prefix.size()));
        }
    }
    return std::nullopt;
}

bool is_utf8_codeset(std::string_view name) {
    return same_letters(name, "UTF-8") || same_letters(name, "utf8");
}

MemoryReserve::MemoryReserve(std::size_t headroom, std::size_t kept) noexcept {
    // Mapped and unmapped at once: the limit counts address space, whether
    // or not it is ever touched.
    void* const room =
        ::mmap(nullptr, headroom, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) {
        return;
    }
    ::munmap(room, headroom);
    // The constructor is noexcept, so a throwing new would terminate the program; here failure
    // leaves a null pointer and available_ false.
    kept_.reset(new (std::nothrow) char[kept]);
    available_ = kept_ != nullptr;
}

} // namespace mirl::platform
