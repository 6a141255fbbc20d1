/*
 * Runs the first and the last screen of questions from tables. Each table entry ties a colour and
 * a prompt to the field of ApplicationAnswers that takes the answer, and ask_all walks a table in
 * order. The contact screen then derives the joined telephone number and the padding after the
 * board name, so both exist only once its questions are answered.
 */
#include "interview/contact.hpp"

#include "console/answer_input.hpp"
#include "interview/questions.hpp"

#include <array>
#include <span>
#include <string>

namespace mirl {

namespace {

using TextField = std::string ApplicationAnswers::*;

// `field` is a pointer to member, so a constant table can name where an answer goes before any
// record exists.
struct TextQuestion {
    int colour;
    std::string_view prompt;
    TextField field;
};

// The entries with an empty text make the blank lines between the paragraphs.
constexpr std::array welcome_screen = {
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

// An entry marked false leaves its line open, so "There is", " NO " and the words after them share
// one screen line, with the middle piece in its own colour. The blanks around NO belong to that
// piece.
constexpr std::array comment_screen = {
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

// The order here is the order of asking; each prompt number matches the field it fills.
constexpr std::array comment_questions = {
    TextQuestion{15, "1: ", &ApplicationAnswers::comment_1},
    TextQuestion{15, "2: ", &ApplicationAnswers::comment_2},
    TextQuestion{15, "3: ", &ApplicationAnswers::comment_3},
    TextQuestion{15, "4: ", &ApplicationAnswers::comment_4},
    TextQuestion{15, "5: ", &ApplicationAnswers::comment_5},
};

// The colour is set before each prompt, as it changes from question to question. Each answer is
// stored before the next is asked.
void ask_all(Console& console, ApplicationAnswers& answers,
             std::span<const TextQuestion> questions) {
    for (const TextQuestion& question : questions) {
        set_colour(console, question.colour);
        answers.*question.field = read_text_answer(console, question.prompt);
    }
}

} // namespace

// The header comes first on the screen, then the welcome text and the questions below it. A board
// name of 10 characters gives a pad of 34 - 10 = 24, and one of 34 gives 0.
void ask_contact(Console& console, ApplicationAnswers& answers) {
    draw_header(console);
    print_coloured(console, welcome_screen);
    ask_all(console, answers, contact_questions);
    // The pieces are joined as typed: 312, 555 and 0199 give 312-555-0199, and three empty answers
    // give "--".
    answers.phone = answers.area_code + "-" + answers.prefix + "-" + answers.last_four;
    // A name longer than 34 characters gives a negative pad: the file writer
    // then puts no blanks after it. Answers are at most 255 characters.
    answers.name_pad = static_cast<std::int16_t>(34 - static_cast<int>(answers.board_name.size()));
}

void ask_comments(Console& console, ApplicationAnswers& answers) {
    draw_header(console);
    print_coloured(console, comment_screen);
    ask_all(console, answers, comment_questions);
}

} // namespace mirl
