#include "appfile/app_file_layout.hpp"

#include <array>
#include <cstddef>
#include <string_view>

namespace mirl {

namespace {

// Phone, name and codes in fixed columns as long as the name has at most
// 34 characters; a longer name pushes the codes to the right.
std::string record_line(const ApplicationAnswers& answers) {
    std::string line = answers.phone + "   " + answers.board_name;
    if (answers.name_pad > 0) {
        line.append(static_cast<std::size_t>(answers.name_pad), ' ');
    }
    line += answers.system_code + "/" + answers.software_code + "  " + answers.hours_code +
            answers.uart_code + answers.modem_code + answers.lines_code;
    return line;
}

} // namespace

std::string app_file_content(const ApplicationAnswers& answers) {
    const std::string record = record_line(answers);
    const std::string sysop = "Sysop's Name:  " + answers.sysop_name;
    const std::array<std::string_view, 17> lines{
        "MIRLList Application",
        "",
        "Board Information",
        "=================",
        record,
        sysop,
        "",
        answers.system_note,
        answers.software_note,
        answers.hours_note,
        "",
        "Additional Comments:",
        answers.comment_1,
        answers.comment_2,
        answers.comment_3,
        answers.comment_4,
        answers.comment_5,
    };
    std::string content;
    for (const std::string_view line : lines) {
        content += line;
        content += "\r\n";
    }
    return content;
}

} // namespace mirl
