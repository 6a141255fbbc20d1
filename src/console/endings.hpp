// How the program starts and ends. Before anything is drawn: the wait for a
// terminal large enough. The three doors out, which throw: the normal end,
// the break and a run-time error. Then the one end sequence that main() runs
// for whichever was taken, with its exit status, and the reports it writes.
#pragma once

#include "console/console.hpp"
#include "console/run_time_error.hpp"

#include <chrono>
#include <string>
#include <string_view>

namespace mirl {

// Sets console_is_terminal, and waits while the terminal is smaller than the
// picture needs (Ctrl-C leaves through end_program). Whether there is memory
// to start with is main()'s check, before it builds the pieces. The start-up
// state is saved and the terminal taken over by the platform pieces as
// main() builds them: the modes are saved first, the signal handlers stand
// before the key source enters raw mode.
void start_up_checks(Console& console);

// What a start-up failure writes to standard output: the message between two
// line ends.
std::string start_up_failure_report(std::string_view message);

// The report of a start-up without memory, made without any.
inline constexpr std::string_view start_up_out_of_memory_report = "\r\nOut of memory\r\n";

// A start-up failure comes before there is a console to end, so main()
// writes it and exits itself.
enum class EndingKind { normal, fatal, brk };

// Thrown by end_program and break_program. Run-time errors travel as
// RunTimeError (console/run_time_error.hpp) and end as the kind fatal.
struct ProgramEnding {
    EndingKind kind;
};

// The normal end.
[[noreturn]] void end_program();
// Ctrl-C or Ctrl-Break taken by an answer; the cursor already stands at the
// end of the typed line.
[[noreturn]] void break_program();
// Ends with the report for run-time error `number`, met by the operation
// called at `call`.
[[noreturn]] void fatal_error(int number, CallSite call);

struct Ending {
    EndingKind kind = EndingKind::normal;
    RunTimeError error{255, 0}; // what ended the program, for the kind fatal
};

// How long the program lets the screen stand before it waits for the key
// under "Hit any key to return to system"; keys typed meanwhile do not count.
inline constexpr std::chrono::milliseconds key_wait_moment{250};

// The break's "*Break*" or the fatal error report, the files closed (a
// failure there turns the ending fatal), at a terminal the key wait, the last
// picture presented without the function-key line. Returns the exit status;
// the terminal is its owner's to give back after it, and the causes held for
// standard error (Console::held_error_lines) go out once it is.
int run_end_sequence(Console& console, Ending ending,
                     std::chrono::milliseconds moment = key_wait_moment);

// 0 for the normal end and the break, the error number for a fatal error.
int exit_status(const Ending& ending);

// The report of a run-time error: one line framed by CR LF.
std::string fatal_error_report(const RunTimeError& error);

} // namespace mirl
