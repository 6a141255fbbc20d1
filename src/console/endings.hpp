// The three doors out of the program. Each throws; only main() catches, and
// runs the one end sequence.
#pragma once

namespace mirl {

// A start-up failure comes before there is a console to end, so main()
// writes it and exits itself (start_up.hpp).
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
// Ends with the report for run-time error `number`.
[[noreturn]] void fatal_error(int number);

} // namespace mirl
