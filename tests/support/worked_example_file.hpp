// The bytes of MIRL_APP.TXT for the worked example: Harbor Light BBS, the
// software described on the second page, open 24 hours, 8-N-1, a V.32bis
// modem, two or three lines and two comments.
#pragma once

#include <string_view>

namespace mirl::test {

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
