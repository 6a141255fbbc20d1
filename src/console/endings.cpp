#include "console/endings.hpp"

#include "console/run_time_error.hpp"

namespace mirl {

void end_program() {
    throw ProgramEnding{EndingKind::normal};
}

void break_program() {
    throw ProgramEnding{EndingKind::brk};
}

void fatal_error(int number) {
    raise_run_time_error(number);
}

} // namespace mirl
