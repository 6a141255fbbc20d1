#include "console/endings.hpp"

#include "console/run_time_error.hpp"
#include "platform/system/streams.hpp"

#include <array>
#include <chrono>
#include <utility>

namespace mirl {

// The reports.

namespace {

constexpr std::array<std::pair<int, std::string_view>, 14> error_texts{{
    {5, "Illegal function call"},
    {7, "Out of memory"},
    {25, "Device fault"},
    {57, "Device I/O error"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {255, "Unprintable error"},
}};

std::string_view error_text(int number) {
    for (const auto& [n, text] : error_texts) {
        if (n == number) {
            return text;
        }
    }
    return error_texts.back().second;
}

constexpr std::string_view module_field = "DIREVAD ";

std::string hex4(unsigned value) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string text(4, '0');
    for (int i = 3; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = digits[value & 0xF];
        value >>= 4;
    }
    return text;
}

// The report's one line, without the line ends around it.
std::string report_line(const RunTimeError& error) {
    return std::string(error_text(error.number)) + " in module " + std::string(module_field) +
           " at address " + hex4(error.code_address >> 16) + ':' +
           hex4(error.code_address & 0xFFFF);
}

} // namespace

std::string fatal_error_report(const RunTimeError& error) {
    return "\r\n" + report_line(error) + "\r\n";
}

// The end sequence.

namespace {

// The cause of a run-time error in plain words, one line on standard error:
// at once, before the report, where standard error goes elsewhere; below the
// last screen, once the terminal is given back, where it is the terminal the
// picture is drawn on, so that the report's screen stays exact.
void write_error_context(Console& console, const RunTimeError& error) {
    if (error.context.empty()) {
        return;
    }
    const std::string line = platform::printable("mirlapp: " + error.context, "");
    if (console.error_in_picture) {
        console.held_error_lines += line + '\n';
        return;
    }
    platform::write_error_lines(line + '\n');
}

// Kept for standard error before it is written: the write may be the one
// that fails.
void report_fatal_error(Console& console, const RunTimeError& error) {
    write_error_context(console, error);
    console.written_reports += "mirlapp: " + report_line(error) + '\n';
    write_system_output(console, fatal_error_report(error));
}

// The application file goes first. A failure there is reported at once and
// makes the ending fatal; the file it failed on is already dropped.
void close_files(Console& console, Ending& ending) {
    if (console.open_files == nullptr) {
        return;
    }
    try {
        console.open_files->close_open_files();
    } catch (const RunTimeError& error) {
        report_fatal_error(console, error);
        if (ending.kind != EndingKind::fatal) {
            ending = Ending{EndingKind::fatal, error};
        }
    }
}

void wait_for_key_to_return(Console& console, std::chrono::milliseconds moment) {
    write_system_output(console, "\r\nHit any key to return to system");
    // The key source tells how long each wait lasted; a key typed in the
    // moment ends one wait, and the next waits for what is left.
    std::chrono::milliseconds remaining = moment;
    console.show();
    do {
        remaining -= console.keys.wait_for_new_key(remaining);
    } while (remaining > std::chrono::milliseconds{0});
    console.keys.discard_type_ahead();
    console.read_key();
    write_system_output(console, "\r\n");
}

// The picture stays; only the function-key line goes.
void leave_last_picture(Console& console) {
    if (console.screen.key_line_on) {
        console.screen.toggle_key_line();
    }
    console.sync();
}

} // namespace

int exit_status(const Ending& ending) {
    switch (ending.kind) {
    case EndingKind::normal:
    case EndingKind::brk:
        return 0;
    case EndingKind::fatal:
        return ending.error.number;
    }
    return ending.error.number;
}

int run_end_sequence(Console& console, Ending ending, std::chrono::milliseconds moment) {
    if (ending.kind == EndingKind::brk) {
        console.keys.discard_type_ahead();
        write_system_output(console, "*Break*");
    } else if (ending.kind == EndingKind::fatal) {
        report_fatal_error(console, ending.error);
    }
    close_files(console, ending);
    // A break while the size message stands in place of the picture has
    // nothing to wait under: the Ctrl-C that the message offers leaves.
    const bool waits =
        console.console_is_terminal && (ending.kind == EndingKind::fatal ||
                                        (ending.kind == EndingKind::brk && console.display.fits()));
    if (waits) {
        wait_for_key_to_return(console, moment);
    }
    leave_last_picture(console);
    return exit_status(ending);
}

} // namespace mirl
