/*
 * Asks whether the board is open all day and turns the answer into hours_code. "Y" settles the
 * code at once; "N" clears the screen, shows the time frames and takes the selection as the code.
 * A selection of "!" then leads to a free description kept in hours_note. Both answers are
 * case-folded before use, so the comparisons need only one form of each letter.
 */
#include "interview/hours.hpp"

#include "console/answer_input.hpp"
#include "interview/questions.hpp"

#include <array>

namespace mirl {

namespace {

// The selection is stored as typed, lower-cased; letters missing from the
// menu (J, O, S, T, V, W, X) are not refused either.
constexpr std::array hours_menu = {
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

// The second text is put in front of the typed answer, so hours_note holds "BBS Hours:  " and the
// answer together.
constexpr Description hours_description{
    "On the line below, please enter the times your board is open:", "BBS Hours:  ",
    &ApplicationAnswers::hours_note};

} // namespace

void ask_hours(Console& console, ApplicationAnswers& answers) {
    draw_header(console);
    set_colour(console, 15);
    answers.all_day_answer = upper_cased(
        read_text_answer(console, "Is the BBS a 24-Hour BBS (excluding mail/maintenance)? "));
    // An answer other than "Y" or "N", even an empty one, takes neither branch and leaves
    // hours_code as it was.
    if (answers.all_day_answer == "Y") {
        answers.hours_code = '*';
    } else if (answers.all_day_answer == "N") {
        draw_header(console);
        print_coloured(console, {15, "Pick a time frame that is applicable to your BBS:"});
        print_coloured(console, hours_menu);
        set_colour(console, 15);
        // "K" is stored as "k"; "!" has no case and reaches the test below unchanged.
        answers.hours_code = lower_cased(read_text_answer(console, "Selection:  "));
    }
    if (answers.hours_code == "!") {
        ask_description(console, answers, hours_description);
        // Replaces the "!" that was typed, so the code kept for a described time frame is "?".
        answers.hours_code = '?';
    }
}

} // namespace mirl
