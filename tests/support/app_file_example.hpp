// One cycle's answers and the exact bytes of the file they give.
#pragma once

#include "appfile/application_answers.hpp"
#include "worked_example_file.hpp"

#include <string_view>

namespace mirl::test {

// Returns a fresh copy on each call, so a test may alter its own. The strings are matched by exact
// file bytes, so a change here needs the same change in those bytes.
inline ApplicationAnswers harbor_light_answers() {
    ApplicationAnswers answers;
    answers.board_name = "Harbor Light BBS";
    answers.name_pad = 18;
    answers.phone = "312-555-0147";
    answers.sysop_name = "Sam Example";
    answers.system_code = "PC";
    answers.software_code = "????";
    // Both spaces after the colon are part of the value.
    answers.software_note = "BBS Software:  Home-grown door system";
    answers.hours_code = "*";
    answers.uart_code = "8";
    answers.modem_code = "#";
    answers.lines_code = "S";
    answers.comment_1 = "Adult section: none";
    answers.comment_2 = "Two message networks carried";
    return answers;
}

} // namespace mirl::test
