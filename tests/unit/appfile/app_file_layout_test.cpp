/*
 * Checks the text app_file_content builds from a record of answers, without touching the disk. One
 * test compares the whole example byte for byte. The next changes a few answers at a time and
 * compares line by line, so that a change which spills into another line is caught. The last
 * measures the record line, where the codes follow a name padded to a fixed width.
 */
#include "app_file_example.hpp"
#include "appfile/app_file_layout.hpp"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace mirl {
namespace {

using test::harbor_light_answers;
using test::worked_example_file;

// The lines of a file whose every line ends in CR LF, without the line ends.
std::vector<std::string> lines_of(const std::string& content) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (auto end = content.find("\r\n"); end != std::string::npos;
         end = content.find("\r\n", start)) {
        // The text before the CR LF is kept, even when empty, so blank lines count: "a\r\n\r\n"
        // gives "a" and "".
        lines.push_back(content.substr(start, end - start));
        start = end + 2;
    }
    // The start now lies just past the last CR LF, so a final line without its ending shows up as
    // leftover bytes. Empty content passes and gives no lines.
    EXPECT_EQ(start, content.size()) << "bytes after the last line end";
    return lines;
}

TEST(AppFileContent, HarborLightExampleByteForByte) {
    ASSERT_EQ(worked_example_file.size(), 280u);
    EXPECT_EQ(app_file_content(harbor_light_answers()), worked_example_file);
}

struct LayoutCase {
    const char* name;
    // Applied to a fresh Harbor Light record, so it sets only what differs. A case that changes
    // the name sets the pad too, as 34 less the name's length.
    std::function<void(ApplicationAnswers&)> change;
    // Line number (from 1) to its expected text; every other line stays as
    // in the Harbor Light file.
    std::map<int, std::string> lines;
};

TEST(AppFileContent, ChangedAnswersChangeOnlyTheirLines) {
    const LayoutCase cases[] = {
        {"name of 16 characters",
         [](ApplicationAnswers& a) {
             a.board_name = "Kestrel Loft BBS";
             a.name_pad = 18;
         },
         {{5, "312-555-0147   Kestrel Loft BBS                  PC/????  *8#S"}}},
        {"name of 34 characters",
         [](ApplicationAnswers& a) {
             a.board_name = "Kestrel Loft Northern Shore System";
             a.name_pad = 0;
         },
         {{5, "312-555-0147   Kestrel Loft Northern Shore SystemPC/????  *8#S"}}},
        {"name of 40 characters",
         [](ApplicationAnswers& a) {
             a.board_name = "Northern Shore Amateur Radio Exchange #1";
             // 34 - 40 = -6: a negative pad adds no spaces and cuts nothing from the name, so the
             // codes move right.
             a.name_pad = -6;
         },
         {{5, "312-555-0147   Northern Shore Amateur Radio Exchange #1PC/????  "
              "*8#S"}}},
        {"empty name",
         [](ApplicationAnswers& a) {
             a.board_name.clear();
             a.name_pad = 34;
         },
         {{5, "312-555-0147                                     PC/????  *8#S"}}},
        {"every answer empty",
         [](ApplicationAnswers& a) { a = ApplicationAnswers{}; },
         {{5, "   /  "}, {6, "Sysop's Name:  "}, {9, ""}, {13, ""}, {14, ""}}},
        {"comment of 200 characters",
         [](ApplicationAnswers& a) { a.comment_3 = std::string(200, 'w'); },
         {{15, std::string(200, 'w')}}},
        {"end-of-file mark and bytes above 127",
         [](ApplicationAnswers& a) {
             a.sysop_name = "Jos\x82 \x1A";
             a.comment_1 = "\x1A\x80\xB0\xDB\xFF";
             a.comment_5 = "\x1A";
         },
         {{6, "Sysop's Name:  Jos\x82 \x1A"}, {13, "\x1A\x80\xB0\xDB\xFF"}, {17, "\x1A"}}},
        {"single-line board",
         [](ApplicationAnswers& a) { a.lines_code.clear(); },
         {{5, "312-555-0147   Harbor Light BBS                  PC/????  *8#"}}},
        {"descriptions answered with empty lines",
         [](ApplicationAnswers& a) {
             // An empty description still leaves its label, unlike a note never set, which gives a
             // blank line.
             a.system_note = "System:  ";
             a.software_note = "BBS Software:  ";
             a.hours_note = "BBS Hours:  ";
         },
         {{8, "System:  "}, {9, "BBS Software:  "}, {10, "BBS Hours:  "}}},
    };
    const std::vector<std::string> example = lines_of(std::string(worked_example_file));
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        ApplicationAnswers answers = harbor_light_answers();
        c.change(answers);
        const std::vector<std::string> lines = lines_of(app_file_content(answers));
        // Stops the test here on a wrong count, since the loop below indexes all 17 lines
        // unchecked.
        ASSERT_EQ(lines.size(), 17u);
        for (int number = 1; number <= 17; ++number) {
            const auto expected = c.lines.find(number);
            // Lines are numbered from 1 but indexed from 0. A number absent from the map must
            // match the example's line.
            EXPECT_EQ(lines[number - 1],
                      expected != c.lines.end() ? expected->second : example[number - 1])
                << "line " << number;
        }
    }
}

TEST(AppFileContent, CodesStandInTheirColumns) {
    struct Case {
        std::string board_name;
        std::int16_t name_pad;
        std::string::size_type system_column; // counted from 1
        std::string::size_type line_length;
    };
    // The phone takes 12 columns, the gap 3 and the padded name 34, so the system code starts in
    // column 50; the 13 characters from there on make 62. A name of 40 moves both by 6, to 56 and
    // 68.
    const Case cases[] = {{"Harbor Light BBS", 18, 50, 62},
                          {"Kestrel Loft Northern Shore System", 0, 50, 62},
                          {"Northern Shore Amateur Radio Exchange #1", -6, 56, 68},
                          {"", 34, 50, 62}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board_name);
        ApplicationAnswers answers = harbor_light_answers();
        answers.board_name = c.board_name;
        answers.name_pad = c.name_pad;
        const std::string record = lines_of(app_file_content(answers)).at(4);
        EXPECT_EQ(record.size(), c.line_length);
        // find counts from 0, hence the 1 taken off. Codes that are missing altogether give npos
        // and fail here as well.
        EXPECT_EQ(record.find("PC/????"), c.system_column - 1);
    }
}

} // namespace
} // namespace mirl
