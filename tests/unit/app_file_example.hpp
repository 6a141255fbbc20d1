// One cycle's answers and the exact bytes of the file they give.
#pragma once

#include "interview/application_answers.hpp"

#include <string_view>

namespace mirl::testing {

// The pad is stored beside the name and has to agree with it: the 16 characters of the name and 18
// spaces fill 34 columns. The software note carries its label as well as the answer, since it
// stands as a whole line of the file. Fields not set here keep their defaults and show as blank
// lines.
inline ApplicationAnswers harbor_light_answers() {
    ApplicationAnswers answers;
    answers.board_name = "Harbor Light BBS";
    answers.name_pad = 18;
    answers.phone = "312-555-0147";
    answers.sysop_name = "Sam Example";
    answers.system_code = "PC";
    answers.software_code = "????";
    answers.software_note = "BBS Software:  Home-grown door system";
    answers.hours_code = "*";
    answers.uart_code = "8";
    answers.modem_code = "#";
    answers.lines_code = "S";
    answers.comment_1 = "Adult section: none";
    answers.comment_2 = "Two message networks carried";
    return answers;
}

// Seventeen lines, the blank ones included, each ended by CR LF.
inline constexpr std::string_view harbor_light_file =
    "MIRLList Application\r\n"
    "\r\n"
    "Board Information\r\n"
    "=================\r\n"
    "312-555-0147   Harbor Light BBS                  PC/????  *8#S\r\n"
    "Sysop's Name:  Sam Example\r\n"
    "\r\n"
    "\r\n"
    "BBS Software:  Home-grown door system\r\n"
    "\r\n"
    "\r\n"
    "Additional Comments:\r\n"
    "Adult section: none\r\n"
    "Two message networks carried\r\n"
    "\r\n"
    "\r\n"
    "\r\n";

} // namespace mirl::testing
