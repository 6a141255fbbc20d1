#include "interview/questions.hpp"
#include "interview_screens.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mirl::test {
namespace {

// One entry as it stands on the screen: four code characters and two
// blanks in a bright colour, then the name and its padding in the dim
// colour of the same hue.
struct ShownEntry {
    std::string code;
    std::string name; // padding removed
    int column;
    int width;
    int code_colour;
};

// Reads the entries of one screen line from the left; stops at the first
// cell that does not start an entry.
std::vector<ShownEntry> entries_on(const TestConsole& tc, int row) {
    std::vector<ShownEntry> entries;
    int column = 1;
    while (column + 5 <= TextScreen::screen_width) {
        const int bright = colour_at(tc, row, column);
        const std::string text = tc.row_text(row).substr(column - 1);
        if (bright < 9 || text[0] == ' ' || text.substr(4, 2) != "  " ||
            !all_in_colour(tc, row, column, 6, bright)) {
            break;
        }
        int end = column + 6;
        while (end <= TextScreen::screen_width && colour_at(tc, row, end) == bright - 8) {
            ++end;
        }
        std::string name = text.substr(6, end - column - 6);
        name.erase(name.find_last_not_of(' ') + 1);
        entries.push_back({text.substr(0, 4), name, column, end - column, bright});
        column = end;
    }
    return entries;
}

int row_width(const std::vector<ShownEntry>& entries) {
    return entries.empty() ? 0 : entries.back().column + entries.back().width - 1;
}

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

constexpr int entry_columns[] = {1, 28, 54};

// The code colour of each entry, row by row.
using RowColours = std::vector<int>;

TEST(SoftwarePages, FirstPageLayout) {
    TestConsole tc;
    show_first_page(tc);
    EXPECT_TRUE(line_is(tc, 3, "Please choose the BBS software that you are using:", 15));
    EXPECT_EQ(trimmed_row(tc, 4), "");
    const RowColours colours[] = {
        {12, 12, 12}, {13, 13, 13}, {11, 11, 11}, {10, 10, 10}, {9, 9, 9},   {15, 15, 15},
        {12, 12, 12}, {13, 13, 13}, {11, 11, 11}, {10, 10, 10}, {9, 9, 9},   {15, 15, 15},
        {12, 12, 12}, {13, 13, 13}, {11, 11, 11}, {10, 10, 9},  {9, 15, 15}, {10},
    };
    int count = 0;
    for (int i = 0; i < 18; ++i) {
        const int row = 5 + i;
        const std::vector<ShownEntry> entries = entries_on(tc, row);
        ASSERT_EQ(entries.size(), colours[i].size()) << "row " << row;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            EXPECT_EQ(entries[k].code_colour, colours[i][k]) << entries[k].code;
            EXPECT_EQ(entries[k].column, entry_columns[k]) << entries[k].code;
        }
        const int width = i < 16 ? 80 : (i == 16 ? 79 : 27);
        EXPECT_EQ(row_width(entries), width) << "row " << row;
        count += static_cast<int>(entries.size());
    }
    EXPECT_EQ(count, 52);
    EXPECT_EQ(entries_on(tc, 5)[0].name, "A Killer Conf. Sys.");
    EXPECT_EQ(entries_on(tc, 5)[2].code, "UNIB");
    // UBBS's name is one column narrower, so column 80 of its row stays
    // untouched and "!!!!" starts the next line by itself.
    EXPECT_EQ(entries_on(tc, 21)[2].code, "UBBS");
    EXPECT_EQ(entries_on(tc, 21)[2].width, 26);
    EXPECT_EQ(tc.screen().at(21, 80).attribute, 8);
    EXPECT_EQ(entries_on(tc, 22)[0].code, "!!!!");
    EXPECT_EQ(entries_on(tc, 22)[0].name, "Next Page of BBS'es");
    EXPECT_EQ(trimmed_row(tc, 23), "");
    EXPECT_EQ(tc.row_text(24).substr(0, 23), "Four Letter BBS Code:  ");
    EXPECT_TRUE(all_in_colour(tc, 24, 1, 23, 15));
    EXPECT_EQ(tc.screen().cursor_row, 24);
    EXPECT_EQ(tc.screen().cursor_column, 24);
}

TEST(SoftwarePages, SecondPageLayout) {
    TestConsole tc;
    show_second_page(tc);
    const RowColours colours[] = {
        {12, 12, 12}, {13, 13, 13}, {14, 14, 14}, {15, 15, 15}, {11, 11, 11},
        {9, 9, 9},    {10, 10, 10}, {12, 12, 12}, {13, 13, 13}, {14, 14, 14},
        {15, 15, 15}, {11, 11, 11}, {9, 9, 9},    {10, 10, 10}, {12, 12, 12},
        {13, 13, 13}, {14, 14, 14}, {15, 15, 15}, {11, 11},
    };
    int count = 0;
    for (int i = 0; i < 19; ++i) {
        const int row = 3 + i;
        const std::vector<ShownEntry> entries = entries_on(tc, row);
        ASSERT_EQ(entries.size(), colours[i].size()) << "row " << row;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            EXPECT_EQ(entries[k].code_colour, colours[i][k]) << entries[k].code;
            EXPECT_EQ(entries[k].column, entry_columns[k]) << entries[k].code;
        }
        EXPECT_EQ(row_width(entries), i < 18 ? 80 : 54) << "row " << row;
        count += static_cast<int>(entries.size());
    }
    EXPECT_EQ(count, 56);
    EXPECT_EQ(entries_on(tc, 3)[0].name, "dBBS for DOS Network");
    EXPECT_EQ(colour_at(tc, 5, 7), 6); // "Epi-Center" in brown
    EXPECT_EQ(entries_on(tc, 21)[1].code, "????");
    EXPECT_EQ(entries_on(tc, 21)[1].width, 27);
    EXPECT_EQ(trimmed_row(tc, 22), "");
    EXPECT_EQ(tc.row_text(23).substr(0, 23), "Four Letter BBS Code:  ");
    EXPECT_TRUE(all_in_colour(tc, 23, 1, 23, 15));
    EXPECT_EQ(tc.screen().cursor_row, 23);
    EXPECT_EQ(trimmed_row(tc, 24), "");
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
    EXPECT_TRUE(line_is(tc, 3, "Please describe your BBS software on the line below", 7));
    EXPECT_EQ(trimmed_row(tc, 4), "");
    EXPECT_TRUE(line_is(tc, 5, "1: ", 15));
    EXPECT_EQ(trimmed_row(tc, 6), "");
}

} // namespace
} // namespace mirl::test
