// How the program ends. The three ways out: the interview returns the normal
// end and the break, and a run-time error is thrown (RunTimeError), the only
// exception that leaves the interview. Then the one end sequence that main()
// runs for whichever ending came, with its exit status, and the reports it
// writes.
#pragma once

#include "console/console.hpp"
#include "console/run_time_error.hpp"

#include <chrono>
#include <string>
#include <string_view>

namespace mirl {

// A start-up without memory comes before there is a console to end: main()
// writes this report, made without any, to standard output and exits itself.
inline constexpr std::string_view start_up_out_of_memory_report = "\r\nOut of memory\r\n";

// brk: Ctrl-C or Ctrl-Break at an answer (Break, line_editor.hpp).
enum class EndingKind { normal, fatal, brk };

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
