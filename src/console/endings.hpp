// How the program starts and ends. Before anything is drawn: the wait for a
// terminal large enough. Then the three ways out: the interview returns the
// normal end and the break, and a run-time error is thrown (RunTimeError),
// the only exception that leaves the interview. Last, the one end sequence
// that main() runs for whichever ending came, with its exit status, and the
// reports it writes.
#pragma once

#include "console/console.hpp"
#include "console/run_time_error.hpp"

#include <chrono>
#include <string>
#include <string_view>

namespace mirl {

// Waits while the terminal is smaller than the picture needs: the display
// says so, and which size it needs. False when Ctrl-C or Ctrl-Break left
// meanwhile, a normal end with nothing written. Typed keys are dropped (the
// user cannot see what they would answer); keys from a pipe wait for their
// answers, and a Ctrl-Break behind them still leaves. Piped input that has
// ended with no key left is run-time error 62 at once, as the first answer
// would have it, with nothing written.
bool wait_until_display_fits(Console& console);

// A start-up without memory comes before there is a console to end: main()
// writes this report, made without any, to standard output and exits itself.
inline constexpr std::string_view start_up_out_of_memory_report = "\r\nOut of memory\r\n";

enum class EndingKind { normal, fatal, brk };

// Ctrl-C or Ctrl-Break taken at an answer, the cursor already at the end of
// the typed line. Thrown by the line editor through the askers, which return
// only answers, to the interview, which returns it as the ending of the kind
// brk; it never leaves the interview.
struct Break {};

struct Ending {
    EndingKind kind = EndingKind::normal;
    RunTimeError error{255, 0}; // what ended the program, for the kind fatal
};

// How long the program lets the screen stand before it waits for the key
// under "Hit any key to return to system"; keys typed meanwhile do not count.
inline constexpr std::chrono::milliseconds key_wait_moment{250};

// The break's "*Break*" or the fatal error report, the files closed (a
// failure there turns the ending fatal), at a terminal the key wait (for a
// break only where the window shows the picture), the last picture presented
// without the function-key line. Returns the exit status;
// the terminal is its owner's to give back after it, and the causes held for
// standard error (Console::held_error_lines) go out once it is, then the
// reports (Console::written_reports) if the display lost them.
int run_end_sequence(Console& console, Ending ending,
                     std::chrono::milliseconds moment = key_wait_moment);

// 0 for the normal end and the break, the error number for a fatal error.
int exit_status(const Ending& ending);

// The report of a run-time error: one line framed by CR LF.
std::string fatal_error_report(const RunTimeError& error);

} // namespace mirl
