// The worked example: Harbor Light BBS, the software described on the second
// page, open 24 hours, 8-N-1, a V.32bis modem, two or three lines and two
// comments. The answers as typed, and the bytes of MIRL_APP.TXT they give.
#pragma once

#include <string_view>

namespace mirl::test {

// Every answer up to the review's question: system 9, the second software
// page and "????" with its description, open 24 hours, UART 3, modem 11, two
// or three lines, two comments.
inline constexpr std::string_view worked_example_answers = "Harbor Light BBS\r"
                                                           "312\r"
                                                           "555\r"
                                                           "0147\r"
                                                           "Sam Example\r"
                                                           "9\r"
                                                           "!!!!\r"
                                                           "????\r"
                                                           "Home-grown door system\r"
                                                           "y\r"
                                                           "3\r"
                                                           "11\r"
                                                           "y\r"
                                                           "1\r"
                                                           "Adult section: none\r"
                                                           "Two message networks carried\r"
                                                           "\r"
                                                           "\r"
                                                           "\r";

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
