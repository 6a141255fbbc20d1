#include "console/commands.hpp"

#include "console/run_time_error.hpp"

#include <cstring>
#include <vector>

namespace mirl {

namespace {

constexpr std::size_t longest_command_line = 124;

} // namespace

[[gnu::noinline]] void run_command(Console& console, std::string_view command_line) {
    const CallSite call = call_site(__builtin_return_address(0));
    if (command_line.size() > longest_command_line) {
        raise_run_time_error(5, call);
    }
    // "/C" and the line, kept whole as one argument, the way an interpreter
    // started without a shell reads them; with no line it gets no command.
    std::vector<std::string> arguments;
    if (!command_line.empty()) {
        arguments = {"/C", std::string(command_line)};
    }
    const std::optional<std::string> interpreter = console.processes.named_interpreter();

    TextScreen& screen = console.screen;
    screen.cursor_visible = true;
    // A child takes the terminal, and the program waits for what it prints;
    // the built-in interpreter never waits, and what it prints is shown at
    // the next wait with what follows it.
    const bool waits = interpreter.has_value();
    if (waits) {
        console.show();
    } else {
        console.sync();
    }
    const auto show = [&console, waits](std::string_view bytes) {
        write_system_output(console, bytes);
        if (waits) {
            console.display.show_now();
        }
    };
    const platform::SpawnResult result = interpreter
                                             ? console.processes.run(*interpreter, arguments, show)
                                             : console.processes.run_default(arguments, show);
    if (interpreter) {
        // The child had the terminal and may have drawn on it (the echo of
        // keys typed meanwhile): the picture is made whole again.
        console.display.repaint();
    }
    if (screen.cursor_row > TextScreen::window_bottom) {
        screen.new_line();
    }
    screen.cursor_visible = false;

    if (result == platform::SpawnResult::started) {
        return;
    }
    // Only a named interpreter can fail to start; the built-in one always runs.
    const int reason = console.processes.start_error();
    const std::string context = "the command interpreter COMSPEC=" + interpreter.value_or("") +
                                " could not be started" +
                                (reason != 0 ? ": " + std::string(std::strerror(reason)) : "");
    raise_run_time_error(result == platform::SpawnResult::out_of_memory ? 7 : 5, call, context);
}

} // namespace mirl
