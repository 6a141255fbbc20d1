// Every answer and derived field of one application. Texts are byte strings
// in code page 437; numbers are 16-bit signed.
#pragma once

#include <cstdint>
#include <string>

namespace mirl {

struct ApplicationAnswers {
    std::string board_name;
    std::string area_code;
    std::string prefix;
    std::string last_four;
    std::string sysop_name;
    std::string phone;
    std::int16_t name_pad = 0;
    std::int16_t system_choice = 0;
    std::string system_code;
    std::string system_note;
    std::string software_code;
    std::string software_note;
    std::string all_day_answer;
    std::string hours_code;
    std::string hours_note;
    std::int16_t uart_choice = 0;
    std::string uart_code;
    std::int16_t modem_choice = 0;
    std::string modem_code;
    std::string multinode_answer;
    std::int16_t lines_choice = 0;
    std::string lines_code;
    std::string comment_1;
    std::string comment_2;
    std::string comment_3;
    std::string comment_4;
    std::string comment_5;
    std::string confirm_answer;
    std::string again_answer;
};

} // namespace mirl
