#include "golden_screen.hpp"
#include "interview/questions.hpp"
#include "interview_screens.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mirl::test {
namespace {

// The first page's screen; untouched cells keep colour 8, which no entry uses.
void show_first_page(TestConsole& tc) {
    tc.screen().set_colours(8, 0);
    ApplicationAnswers answers;
    run_until_keys_run_out([&] { ask_software(tc.console, answers); });
}

void show_second_page(TestConsole& tc) {
    tc.keys.type("!!!!\r");
    tc.screen().set_colours(8, 0);
    ApplicationAnswers answers;
    run_until_keys_run_out([&] { ask_software(tc.console, answers); });
}

TEST(SoftwarePages, FirstPageLayout) {
    TestConsole tc;
    show_first_page(tc);
    // Each entry is four code characters and two blanks in a bright colour,
    // then the name and its padding in the dim colour of the same hue, at
    // columns 1, 28 and 54. UBBS's name is one column narrower, so column
    // 80 of its row stays untouched (colour 8) and "!!!!" starts the next
    // line by itself.
    EXPECT_TRUE(matches_fixture(tc.screen(), "software_page_1"));
}

TEST(SoftwarePages, SecondPageLayout) {
    TestConsole tc;
    show_second_page(tc);
    EXPECT_TRUE(matches_fixture(tc.screen(), "software_page_2"));
}

TEST(SoftwarePages, CodesAreTakenAsTyped) {
    struct Case {
        std::string_view keys;
        std::string_view code;
        std::string_view note;
    };
    const Case cases[] = {
        {"rngd\r", "RNGD", ""},
        {"\r", "", ""},
        {"notlisted\r", "NOTLISTED", ""},
        {"????\r", "????", ""}, // no description from the first page
        {"!!!!\rrngd\r", "rngd", ""},
        {"!!!!\r!!!!\r", "!!!!", ""}, // no third page
        {"!!!!\r????\rHome-grown door system\r", "????", "BBS Software:  Home-grown door system"},
        {"!!!!\r????\r\r", "????", "BBS Software:  "},
    };
    for (const Case& c : cases) {
        TestConsole tc;
        tc.keys.type(c.keys);
        ApplicationAnswers answers;
        ask_software(tc.console, answers);
        EXPECT_EQ(answers.software_code, c.code) << c.keys;
        EXPECT_EQ(answers.software_note, c.note) << c.keys;
        EXPECT_TRUE(tc.keys.queue.empty());
    }
}

TEST(SoftwarePages, UnlistedSoftwareIsDescribedOnItsOwnScreen) {
    TestConsole tc;
    tc.keys.type("!!!!\r????\r");
    ApplicationAnswers answers;
    run_until_keys_run_out([&] { ask_software(tc.console, answers); });
    EXPECT_TRUE(matches_fixture(tc.screen(), "software_description"));
}

} // namespace
} // namespace mirl::test
