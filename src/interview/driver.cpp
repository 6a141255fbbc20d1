#include "interview/driver.hpp"

#include "console/answers.hpp"
#include "console/commands.hpp"
#include "console/endings.hpp"
#include "console/line_editor.hpp"
#include "interview/questions.hpp"

#include <array>

namespace mirl {

namespace {

using QuestionGroup = void (*)(Console&, ApplicationAnswers&);

constexpr std::array<QuestionGroup, 8> cycle_groups = {
    ask_contact, ask_system, ask_software, ask_hours, ask_uart, ask_modem, ask_lines, ask_comments,
};

// Items 2 to 6 make one screen line of 76 columns.
constexpr std::array closing_screen = {
    ColouredText{7, "Your application form for the MIRLList has been saved under the name"},
    ColouredText{15, "MIRL_APP.TXT.  ", false},
    ColouredText{7, "Call The Kestrel Loft at ", false},
    ColouredText{14, "312-555-0199 ", false}, // the home board's number and a blank
    ColouredText{7, "and upload ", false},
    ColouredText{15, "MIRL_APP.TXT"},
    ColouredText{7, "in the MIRLList Message base."},
    ColouredText{7, ""},
};

void show_closing_screen(Console& console) {
    draw_header(console);
    print_coloured(console, closing_screen);
}

// Shows the file just written and asks whether it is right: the closing
// screen when it is, else the file is deleted and the question whether
// another application follows. True when one does.
bool review(Console& console, AppFile& app_file, ApplicationAnswers& answers) {
    draw_header(console);
    run_command(console, "TYPE MIRL_APP.TXT");
    print_empty_line(console);
    set_colour(console, 7);
    answers.confirm_answer = upper_cased(
        read_text_answer(console, "Is all of this information correct to your understanding? "));
    if (answers.confirm_answer == "Y") {
        app_file.accept_application();
        show_closing_screen(console);
        return false;
    }
    draw_header(console);
    run_command(console, "DEL MIRL_APP.TXT > NUL");
    set_colour(console, 15);
    answers.again_answer =
        upper_cased(read_text_answer(console, "Do you wish to do another MIRLList application? "));
    return answers.again_answer == "Y";
}

} // namespace

Ending run_interview(Console& console, AppFile& app_file) {
    try {
        app_file.create_app_file();
        reset_display(console);
        for (bool first_cycle = true;; first_cycle = false) {
            if (!first_cycle) {
                app_file.create_app_file();
            }
            // Every cycle starts from an empty record, so that a description
            // or a code that only some answers set never leaks from a
            // rejected application into the next one.
            ApplicationAnswers answers;
            for (const QuestionGroup group : cycle_groups) {
                group(console, answers);
            }
            app_file.write_app_file(answers);
            if (!review(console, app_file, answers)) {
                return Ending{EndingKind::normal};
            }
        }
    } catch (const Break&) {
        return Ending{EndingKind::brk};
    }
}

} // namespace mirl
