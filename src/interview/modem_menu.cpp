/*
 * Shows the modem table, reads a number and stores the matching code in modem_code. A number
 * outside the table gets a message on a cleared screen, and the loop then draws the whole menu
 * again. One table supplies both the printed lines and the codes, so the two cannot differ in
 * length.
 */
#include "interview/modem_menu.hpp"

#include "console/answer_input.hpp"
#include "interview/questions.hpp"

#include <array>
#include <string_view>

namespace mirl {

namespace {

// One menu entry: the code to store, the text to print and its colour.
struct ModemItem {
    std::string_view code;
    std::string_view line; // the rate column starts in column 50
    int colour;
};

// Position decides the meaning: the entry at index k must carry the number k + 1 in its text,
// because the typed number is used as an index and the text is never parsed. Insert or move an
// entry only together with renumbering the lines after it.
constexpr std::array modem_menu = {
    ModemItem{"B", "1.  ISDN line (B channel)                        Max rate = 64000 bps", 5},
    ModemItem{"V", "2.  CCITT/ITu-T V.34 (usually with V.FC)         Max rate = 28800 bps", 4},
    ModemItem{"*", "3.  USR HST/V.32turbo/V.FC/V.34                  Max rate = 28800 bps", 3},
    ModemItem{"F", "4.  V.FC (incl. 24k models)                      Max rate = 28800 bps", 2},
    ModemItem{"T", "5.  V.32turbo                                    Max rate = 19200 bps", 1},
    ModemItem{"Z", "6.  ZyXel 19.2k                                  Max rate = 19200 bps", 5},
    ModemItem{"P", "7.  TeleBit PEP/V.32/V.32bix                     Max rate = 18000 bps", 4},
    ModemItem{"=", "8.  TeleBit PEP (TrailBlazer)                    Max rate = 18000 bps", 3},
    ModemItem{"E", "9.  USR Dual Standard HST/V.32bis                Max rate = 16800 bps", 2},
    ModemItem{"H", "10. Hayes Optima                                 Max rate = 14400 bps", 1},
    ModemItem{"#", "11. CCITT/ITU-T V.32bis                          Max rate = 14400 bps", 5},
    ModemItem{"D", "12. USR Dual Standard HST/V.32                   Max rate = 9600+ bps", 4},
    ModemItem{"&", "13. US Robotics HST                              Max rate = 9600+ bps", 3},
    ModemItem{"~", "14. Unknown/other high speed type                Max rate = 9600+ bps", 2},
    ModemItem{"+", "15. CCITT/ITU-T V.32                             Max rate =  9600 bps", 1},
    ModemItem{"%", "16. Hayes SmartModem Ping/Pong                   Max rate =  9600 bps", 5},
    ModemItem{"'", "17. CompuCom SpeedModem                          Max rate =  9600 bps", 4},
    ModemItem{"-", "18. All 2400 bps modems                          Max rate =  2400 bps", 3},
    ModemItem{"$", "19. All 1200 bps modems                          Max rate =  1200 bps", 2},
    ModemItem{"!", "20. All 300 bps modems                           Max rate =   300 bps", 1},
};

void draw_modem_menu(Console& console) {
    draw_header(console);
    print_coloured(console, {15, "Please choose the modem that your board uses:"});
    for (const ModemItem& item : modem_menu) {
        print_coloured(console, {item.colour, item.line});
    }
    // The entries leave their own colours set, so white is restored here for the prompt.
    set_colour(console, 15);
}

} // namespace

void ask_modem(Console& console, ApplicationAnswers& answers) {
    for (;;) {
        draw_modem_menu(console);
        // The number is stored before it is checked, so modem_choice also holds a refused one
        // until the next answer replaces it.
        answers.modem_choice = read_number_answer(console, "Selection:  ");
        const int choice = answers.modem_choice;
        // The size is cast to int to keep the comparison signed. With 20 entries, 14 selects index
        // 13 and stores "~", while 0, 21 and negative numbers are refused.
        if (choice >= 1 && choice <= static_cast<int>(modem_menu.size())) {
            answers.modem_code = modem_menu[choice - 1].code;
            return;
        }
        draw_header(console);
        print_empty_line(console);
        print_line(console, "Please enter a correct number.");
        // The pause keeps the message readable, since the next pass begins by clearing the screen.
        pause(console, 1);
        print_empty_line(console);
    }
}

} // namespace mirl
