#include "platform/processes/builtin_interpreter.hpp"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace mirl::platform {

namespace {

constexpr std::string_view bad_command = "Bad command or file name\r\n";
constexpr std::string_view file_not_found = "File not found\r\n";
constexpr std::string_view access_denied = "Access denied\r\n";

using Output = OutputSink;

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) {
            return false;
        }
    }
    return true;
}

// The words of a command line, blanks and tabs between them; ">" is a word
// of its own also when written against its neighbours.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
        } else if (line[i] == '>') {
            words.push_back(line.substr(i, 1));
            ++i;
        } else {
            const std::size_t end = line.find_first_of(" \t>", i);
            words.push_back(line.substr(i, end - i));
            i = end == std::string_view::npos ? line.size() : end;
        }
    }
    return words;
}

struct Command {
    std::string_view name;
    std::string_view file;
    bool to_nul = false;
};

// "NAME file" with an optional "> NUL" at the end; nullopt for anything else.
std::optional<Command> parse(std::string_view line) {
    const std::vector<std::string_view> words = words_of(line);
    if (words.size() == 2 && words[1] != ">") {
        return Command{words[0], words[1], false};
    }
    if (words.size() == 4 && words[1] != ">" && words[2] == ">" && same_letters(words[3], "NUL")) {
        return Command{words[0], words[1], true};
    }
    return std::nullopt;
}

std::string_view open_failure(int error) {
    return error == EACCES || error == EPERM || error == EISDIR ? access_denied : file_not_found;
}

// Only a regular file is shown, so that TYPE never waits: a FIFO, a device or
// a socket is not found, as on a disk that holds files alone. The open does
// not wait for a FIFO's writer either.
void type_file(const std::string& name, const Output& output) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        output(open_failure(errno));
        return;
    }
    struct stat file {};
    if (::fstat(fd, &file) != 0 || !(S_ISREG(file.st_mode) || S_ISDIR(file.st_mode))) {
        ::close(fd);
        output(file_not_found);
        return;
    }
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno == EISDIR) {
            output(access_denied);
        }
        if (n <= 0) {
            break;
        }
        output(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
    ::close(fd);
}

void delete_file(const std::string& name, const Output& output) {
    if (::unlink(name.c_str()) != 0) {
        output(open_failure(errno));
    }
}

struct CommandEntry {
    std::string_view name;
    void (*run)(const std::string&, const Output&);
};

constexpr std::array<CommandEntry, 2> commands{{
    {"TYPE", type_file},
    {"DEL", delete_file},
}};

void run_line(std::string_view line, const Output& output) {
    const std::optional<Command> command = parse(line);
    const Output discard = [](std::string_view) {};
    const Output& target = command && command->to_nul ? discard : output;
    if (command) {
        for (const CommandEntry& entry : commands) {
            if (same_letters(command->name, entry.name)) {
                entry.run(std::string(command->file), target);
                return;
            }
        }
    }
    target(bad_command);
}

} // namespace

void run_builtin_interpreter(const std::vector<std::string>& arguments, const Output& output) {
    // Without "/C" and one command line there is nothing to carry out: this
    // interpreter has no prompt to wait at, and ends at once.
    if (arguments.size() != 2 || !same_letters(arguments[0], "/C")) {
        return;
    }
    run_line(arguments[1], output);
}

} // namespace mirl::platform
