// The worked example: Harbor Light BBS, the software described on the second
// page, open 24 hours, 8-N-1, a V.32bis modem, two or three lines and two
// comments. The answers as typed, the record they fill, and the bytes of
// MIRL_APP.TXT it gives.
#pragma once

#include "appfile/application_answers.hpp"

#include <string>
#include <string_view>

namespace mirl::test {

// Every answer up to the review's question, as typed without its Enter:
// system 9, the second software page and "????" with its description, open
// 24 hours, UART 3, modem 11, two or three lines, two comments.
inline constexpr std::string_view worked_example_cycle[] = {"Harbor Light BBS",
                                                            "312",
                                                            "555",
                                                            "0147",
                                                            "Sam Example",
                                                            "9",
                                                            "!!!!",
                                                            "????",
                                                            "Home-grown door system",
                                                            "y",
                                                            "3",
                                                            "11",
                                                            "y",
                                                            "1",
                                                            "Adult section: none",
                                                            "Two message networks carried",
                                                            "",
                                                            "",
                                                            ""};

// The same answers as the keys typed at the terminal, each ended by Enter.
inline const std::string worked_example_answers = [] {
    std::string keys;
    for (const std::string_view answer : worked_example_cycle) {
        keys += std::string(answer) + '\r';
    }
    return keys;
}();

// The record the answers fill.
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

inline constexpr std::string_view worked_example_file =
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

static_assert(worked_example_file.size() == 280);

} // namespace mirl::test
