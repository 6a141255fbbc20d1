#include "interview/questions.hpp"

#include "console/answers.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace mirl {

namespace {

// The shapes of the question screens, each run by one asker below.

using TextField = std::string ApplicationAnswers::*;

// A text answer asked under the texts of its screen, in its colour.
struct TextQuestion {
    int colour;
    std::string_view prompt;
    TextField field;
};

// A screen of fixed texts with text questions under them.
struct QuestionScreen {
    std::span<const ColouredText> texts;
    std::span<const TextQuestion> questions;
};

// How a menu answers a number it does not list.
enum class Refusal {
    // The text between empty lines under the prompt, and the prompt again:
    // the menu stays on the screen.
    under_the_prompt,
    // The text alone on a cleared screen for a second, then the whole menu
    // again.
    alone_for_a_second,
};

// A menu answered by the number of an item: the number is kept in `choice`
// and the item's code in `code`. The prompt is asked in white.
struct NumberedMenu {
    bool on_a_cleared_screen; // else below the question before it
    std::span<const ColouredText> texts;
    std::span<const std::string_view> codes; // item k's code at k - 1
    std::int16_t ApplicationAnswers::*choice;
    TextField code;
    Refusal refusal;
    std::string_view refusal_text;
};

// The title bar on line 1 of every screen: 27 blanks and a 23-character
// credit, with the 30-character title, fill its 80 columns exactly.
constexpr std::string_view title = "MIRLList Application Generator";
constexpr std::string_view credit = "                           Kestrel Loft sysop crew";

static_assert(title.size() == 30);
static_assert(credit.size() == 50);

// The welcome screen, which opens every cycle.

constexpr std::array welcome_texts = {
    ColouredText{9, "MIRL Application Generator v1.0 Beta"},
    ColouredText{1, "Written for the MIRLList by the Kestrel Loft sysop crew"},
    ColouredText{1, "Completed on April 4th, 1995"},
    ColouredText{1, ""},
    ColouredText{12, "Welcome to the MIRLList Application Generator.  Please answer the series of"},
    ColouredText{12, "questions if you want your BBS to appear in the MIRLList.  This should only"},
    ColouredText{12, "take about 5 minutes to complete."},
    ColouredText{12, ""},
    ColouredText{5, "Press CTRL-C to end this program without filling out an application."},
    ColouredText{5, ""},
};

// Every answer starts in column 21.
constexpr std::array contact_questions = {
    TextQuestion{10, "Name of BBS      :  ", &ApplicationAnswers::board_name},
    TextQuestion{11, "Area Code        :  ", &ApplicationAnswers::area_code},
    TextQuestion{12, "Prefix           :  ", &ApplicationAnswers::prefix},
    TextQuestion{13, "Last 4 digits    :  ", &ApplicationAnswers::last_four},
    TextQuestion{14, "Sysop's full name:  ", &ApplicationAnswers::sysop_name},
};

constexpr QuestionScreen welcome_screen{welcome_texts, contact_questions};

// The computer-system menu: seven lines of two columns. The trailing blank
// of "Atari ST " is printed.

constexpr std::array system_texts = {
    ColouredText{15, "Please choose the computer system that the BBS is running on:"},
    ColouredText{15, ""},
    ColouredText{4, "1.  Comodore 64/128                     8.  Apple Macintosh"},
    ColouredText{3, "2.  Apple II                            9.  IBM PC or Compatible"},
    ColouredText{4, "3.  Commodore Amiga                     10. Atari ST "},
    ColouredText{3, "4.  Atari (not ST)                      11. TI-99/4a"},
    ColouredText{4, "5.  Any CP/M system                     12. TRS-80"},
    ColouredText{3, "6.  Any library catalogue system        13. Any VAX/VMS system (Not Unix)"},
    ColouredText{4, "7.  Any UNIX (or Linux, 386BSD) system  14. None of the above"},
    ColouredText{4, ""},
};

// The last item asks for a description.
constexpr std::array<std::string_view, 14> system_codes = {
    "64", "A2", "AM", "AT", "CP", "LC", "UX", "MC", "PC", "ST", "TI", "TR", "VX", "??",
};
constexpr int described_system = 14;

constexpr NumberedMenu system_menu{
    .on_a_cleared_screen = true,
    .texts = system_texts,
    .codes = system_codes,
    .choice = &ApplicationAnswers::system_choice,
    .code = &ApplicationAnswers::system_code,
    .refusal = Refusal::under_the_prompt,
    .refusal_text = "Please choose a number between 1 and 14",
};

constexpr Description system_description{"Please describe your system on the line below",
                                         "System:  ", &ApplicationAnswers::system_note};

// The opening hours: the 24-hour question alone, then for "N" the menu of
// time frames. The selection is stored as typed, lower-cased; letters missing
// from the menu (J, O, S, T, V, W, X) are not refused either.

constexpr std::string_view all_day_question =
    "Is the BBS a 24-Hour BBS (excluding mail/maintenance)? ";

constexpr std::array hours_texts = {
    ColouredText{15, "Pick a time frame that is applicable to your BBS:"},
    ColouredText{9, "A.  9am-9pm Mo-Fr, 1pm-5pm Sa-Su"},
    ColouredText{10, "B.  9:30pm-6am, Mo-Su"},
    ColouredText{11, "C.  6pm-6am Mo-Fr, 24 hrs Sa-Su"},
    ColouredText{12, "D.  5:30pm-6:30am Mo-Fr, 24 hrs Sa-Su"},
    ColouredText{13, "E.  8:00pm-4:00am Mo-Su"},
    ColouredText{14, "F.  7:00pm-5:00am Mo-Fr, 2:00pm-5:00am Sa-Su"},
    ColouredText{9, "G.  9pm-6am, Mo-Su"},
    ColouredText{10, "H.  7pm-8am Mo-Fr, 24 hrs Sa-Su"},
    ColouredText{11, "I.  8:30am-9pm Mo-Fr, 9am-6pm Sa, 11am-5pm Su"},
    ColouredText{12, "K.  6pm-9am Mo-Su"},
    ColouredText{13, "L.  6pm-7:30am Mo-Fr, 24 hrs Sa-Su"},
    ColouredText{9, "M.  7pm-6am Mo-Su"},
    ColouredText{10, "N.  6am-12md Mo-Su"},
    ColouredText{11, "P.  10pm-3pm Mo-Su"},
    ColouredText{12, "Q.  5pm-5am Mo-Su"},
    ColouredText{13, "R.  6:30am-10pm Mo-Su"},
    ColouredText{9, "U.  10pm-7am Mo-Su"},
    ColouredText{10, "Y.  6pm-12md Mo-Fr, 24 hrs Sa-Su"},
    ColouredText{11, "Z.  10am-9pm, Tu-Su"},
    ColouredText{12, "!.  Other times that have not been menioned"},
};

constexpr std::string_view other_times = "!";

constexpr Description hours_description{
    "On the line below, please enter the times your board is open:", "BBS Hours:  ",
    &ApplicationAnswers::hours_note};

// The serial-port settings.

constexpr std::array uart_texts = {
    ColouredText{15, "Please pick the UART Settings that apply to your board:"},
    ColouredText{15, ""},
    ColouredText{1, "1.  7 - 1 - Odd Parity"},
    ColouredText{1, "2.  7 - 1 - Even Parity"},
    ColouredText{9, "3.  8 - 1 - No Parity"},
    ColouredText{9, ""},
    ColouredText{15, "(If you are unsure, choose #3)"},
};

// Item 1 is the digit zero, not the letter O.
constexpr std::array<std::string_view, 3> uart_codes = {"0", "7", "8"};

constexpr NumberedMenu uart_menu{
    .on_a_cleared_screen = true,
    .texts = uart_texts,
    .codes = uart_codes,
    .choice = &ApplicationAnswers::uart_choice,
    .code = &ApplicationAnswers::uart_code,
    .refusal = Refusal::under_the_prompt,
    .refusal_text = "Please select a number between 1 and 3",
};

// The modem menu: with its prompt it fills lines 3 to 24. The rate column
// starts in column 50.

constexpr std::array modem_texts = {
    ColouredText{15, "Please choose the modem that your board uses:"},
    ColouredText{5, "1.  ISDN line (B channel)                        Max rate = 64000 bps"},
    ColouredText{4, "2.  CCITT/ITu-T V.34 (usually with V.FC)         Max rate = 28800 bps"},
    ColouredText{3, "3.  USR HST/V.32turbo/V.FC/V.34                  Max rate = 28800 bps"},
    ColouredText{2, "4.  V.FC (incl. 24k models)                      Max rate = 28800 bps"},
    ColouredText{1, "5.  V.32turbo                                    Max rate = 19200 bps"},
    ColouredText{5, "6.  ZyXel 19.2k                                  Max rate = 19200 bps"},
    ColouredText{4, "7.  TeleBit PEP/V.32/V.32bix                     Max rate = 18000 bps"},
    ColouredText{3, "8.  TeleBit PEP (TrailBlazer)                    Max rate = 18000 bps"},
    ColouredText{2, "9.  USR Dual Standard HST/V.32bis                Max rate = 16800 bps"},
    ColouredText{1, "10. Hayes Optima                                 Max rate = 14400 bps"},
    ColouredText{5, "11. CCITT/ITU-T V.32bis                          Max rate = 14400 bps"},
    ColouredText{4, "12. USR Dual Standard HST/V.32                   Max rate = 9600+ bps"},
    ColouredText{3, "13. US Robotics HST                              Max rate = 9600+ bps"},
    ColouredText{2, "14. Unknown/other high speed type                Max rate = 9600+ bps"},
    ColouredText{1, "15. CCITT/ITU-T V.32                             Max rate =  9600 bps"},
    ColouredText{5, "16. Hayes SmartModem Ping/Pong                   Max rate =  9600 bps"},
    ColouredText{4, "17. CompuCom SpeedModem                          Max rate =  9600 bps"},
    ColouredText{3, "18. All 2400 bps modems                          Max rate =  2400 bps"},
    ColouredText{2, "19. All 1200 bps modems                          Max rate =  1200 bps"},
    ColouredText{1, "20. All 300 bps modems                           Max rate =   300 bps"},
};

constexpr std::array<std::string_view, 20> modem_codes = {
    "B", "V", "*", "F", "T", "Z", "P", "=", "E", "H", // 1 to 10
    "#", "D", "&", "~", "+", "%", "'", "-", "$", "!", // 11 to 20
};

constexpr NumberedMenu modem_menu{
    .on_a_cleared_screen = true,
    .texts = modem_texts,
    .codes = modem_codes,
    .choice = &ApplicationAnswers::modem_choice,
    .code = &ApplicationAnswers::modem_code,
    .refusal = Refusal::alone_for_a_second,
    .refusal_text = "Please enter a correct number.",
};

// The number of lines: the multi-node question alone, then for "Y" the menu
// below it on the same screen.

constexpr std::string_view multinode_question = "Is your BBS a multi-node BBS? ";

constexpr std::array lines_texts = {
    ColouredText{15, ""},
    ColouredText{15, "Please choose the number of lines that applies to your BBS:"},
    ColouredText{15, ""},
    ColouredText{10, "1.  2-3 lines"},
    ColouredText{14, "2.  4-7 lines"},
    ColouredText{9, "3.  8-15 lines"},
    ColouredText{11, "4.  16-31 lines"},
    ColouredText{13, "5.  32-63 lines"},
    ColouredText{12, "6.  64+ lines"},
    ColouredText{12, ""},
};

constexpr std::array<std::string_view, 6> lines_codes = {"S", "M", "L", "H", "X", "I"};

constexpr NumberedMenu lines_menu{
    .on_a_cleared_screen = false,
    .texts = lines_texts,
    .codes = lines_codes,
    .choice = &ApplicationAnswers::lines_choice,
    .code = &ApplicationAnswers::lines_code,
    .refusal = Refusal::under_the_prompt,
    .refusal_text = "Please enter a number between 1 to 6",
};

// The comment screen, near the end of every cycle.

constexpr std::array comment_texts = {
    ColouredText{7, "On the next five lines, please put any additional comments you would like:"},
    ColouredText{7, ""},
    ColouredText{7, "You might want to tell the editor of the MIRLList if your board is strictly"},
    ColouredText{7, "for adults, whether there is an adult section or not, your FidoNET number,"},
    ColouredText{7, "if you are a subscription based BBS, if you have Internet access, to what"},
    ColouredText{7, "extent is your Internet access (i.e. just e-mail) etc."},
    ColouredText{7, ""},
    ColouredText{7, "There is", false},
    ColouredText{12, " NO ", false},
    ColouredText{7, "word-wrapping feature on this part!"},
    ColouredText{7, ""},
};

constexpr std::array comment_questions = {
    TextQuestion{15, "1: ", &ApplicationAnswers::comment_1},
    TextQuestion{15, "2: ", &ApplicationAnswers::comment_2},
    TextQuestion{15, "3: ", &ApplicationAnswers::comment_3},
    TextQuestion{15, "4: ", &ApplicationAnswers::comment_4},
    TextQuestion{15, "5: ", &ApplicationAnswers::comment_5},
};

constexpr QuestionScreen comment_screen{comment_texts, comment_questions};

// The askers.

void print_line(Console& console, std::string_view text) {
    console.screen.print_text(text, true);
}

void ask_on_screen(Console& console, ApplicationAnswers& answers, const QuestionScreen& screen) {
    draw_header(console);
    print_coloured(console, screen.texts);
    for (const TextQuestion& question : screen.questions) {
        set_colour(console, question.colour);
        answers.*question.field = read_text_answer(console, question.prompt, call_site(&question));
    }
}

void show_menu(Console& console, const NumberedMenu& menu) {
    if (menu.on_a_cleared_screen) {
        draw_header(console);
    }
    print_coloured(console, menu.texts);
    set_colour(console, 15);
}

void ask_menu(Console& console, ApplicationAnswers& answers, const NumberedMenu& menu) {
    show_menu(console, menu);
    for (;;) {
        const std::int16_t choice =
            answers.*menu.choice = read_number_answer(console, "Selection:  ", call_site(&menu));
        if (choice >= 1 && static_cast<std::size_t>(choice) <= menu.codes.size()) {
            answers.*menu.code = menu.codes[static_cast<std::size_t>(choice) - 1];
            return;
        }
        switch (menu.refusal) {
        case Refusal::under_the_prompt:
            print_empty_line(console);
            print_line(console, menu.refusal_text);
            print_empty_line(console);
            break;
        case Refusal::alone_for_a_second:
            draw_header(console);
            print_empty_line(console);
            print_line(console, menu.refusal_text);
            pause(console, 1);
            print_empty_line(console);
            show_menu(console, menu);
            break;
        }
    }
}

// A yes-or-no question alone on a cleared screen, in white. The answer comes
// back upper-cased: "y" and "Y" are both "Y".
std::string ask_yes_or_no(Console& console, std::string_view question) {
    draw_header(console);
    set_colour(console, 15);
    return upper_cased(read_text_answer(console, question, call_site(question.data())));
}

} // namespace

void draw_header(Console& console) {
    TextScreen& screen = console.screen;
    screen.clear_screen();
    screen.set_colours(14, 1);
    screen.print_text(title, false);
    screen.set_colours(15, 1);
    screen.print_text(credit, true);
    screen.print_text("", true);
    screen.set_colours(std::nullopt, 0);
}

void set_colour(Console& console, int colour) {
    console.screen.set_colours(colour, std::nullopt);
}

void print_empty_line(Console& console) {
    console.screen.print_text("", true);
}

void print_coloured(Console& console, const ColouredText& item) {
    set_colour(console, item.colour);
    console.screen.print_text(item.text, item.line_end);
}

void print_coloured(Console& console, std::span<const ColouredText> items) {
    for (const ColouredText& item : items) {
        print_coloured(console, item);
    }
}

std::string upper_cased(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

std::string lower_cased(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

void ask_description(Console& console, ApplicationAnswers& answers, const Description& screen) {
    draw_header(console);
    print_coloured(console, {7, screen.title});
    set_colour(console, 15);
    print_empty_line(console);
    answers.*screen.note =
        std::string(screen.label) + read_text_answer(console, "1: ", call_site(&screen));
}

void ask_contact(Console& console, ApplicationAnswers& answers) {
    ask_on_screen(console, answers, welcome_screen);
    answers.phone = answers.area_code + "-" + answers.prefix + "-" + answers.last_four;
    // A name longer than 34 characters gives a negative pad: the file writer
    // then puts no blanks after it. Answers are at most 255 characters.
    answers.name_pad = static_cast<std::int16_t>(34 - static_cast<int>(answers.board_name.size()));
}

void ask_system(Console& console, ApplicationAnswers& answers) {
    ask_menu(console, answers, system_menu);
    if (answers.system_choice == described_system) {
        ask_description(console, answers, system_description);
    }
}

void ask_hours(Console& console, ApplicationAnswers& answers) {
    answers.all_day_answer = ask_yes_or_no(console, all_day_question);
    if (answers.all_day_answer == "Y") {
        answers.hours_code = '*';
    } else if (answers.all_day_answer == "N") {
        draw_header(console);
        print_coloured(console, hours_texts);
        set_colour(console, 15);
        answers.hours_code = lower_cased(read_text_answer(console, "Selection:  "));
    }
    if (answers.hours_code == other_times) {
        ask_description(console, answers, hours_description);
        answers.hours_code = '?';
    }
}

void ask_uart(Console& console, ApplicationAnswers& answers) {
    ask_menu(console, answers, uart_menu);
}

void ask_modem(Console& console, ApplicationAnswers& answers) {
    ask_menu(console, answers, modem_menu);
}

void ask_lines(Console& console, ApplicationAnswers& answers) {
    answers.multinode_answer = ask_yes_or_no(console, multinode_question);
    if (answers.multinode_answer == "Y") {
        ask_menu(console, answers, lines_menu);
    } else if (answers.multinode_answer == "N") {
        answers.lines_code.clear();
    }
}

void ask_comments(Console& console, ApplicationAnswers& answers) {
    ask_on_screen(console, answers, comment_screen);
}

} // namespace mirl
