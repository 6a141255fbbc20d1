// What the end-to-end tests share about mirlapp under the pseudo-terminal:
// starting it in a directory of its own, finding text on its screen, the
// terminal's modes, the form of the fatal error report and a file left by an
// earlier run. For the tests built with MIRLAPP_BINARY, the path of the
// program.
#pragma once

#include "pty_session.hpp"
#include "temp_dir.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <termios.h>

namespace mirl::e2e {

inline constexpr std::string_view title = "MIRLList Application Generator";
inline constexpr std::string_view hit_any_key = "Hit any key to return to system";

// Two sets of terminal modes are the same in every flag and control character.
inline bool same_modes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), b.c_cc);
}

// The line of the screen holding `text`, or 0.
inline int row_of(const PtySession& app, std::string_view text) {
    for (int row = 1; row <= 25; ++row) {
        if (app.row_text(row).find(text) != std::string::npos) {
            return row;
        }
    }
    return 0;
}

// A MIRL_APP.TXT from an earlier run, for the tests that see it left alone.
inline constexpr std::string_view old_file = "an application from last week\r\n";

inline void write_old_file(const TempDir& dir) {
    std::ofstream(dir.path() / "MIRL_APP.TXT", std::ios::binary) << old_file;
}

// The fatal error report's line for `message`, any code address.
inline std::regex report_line(std::string_view message) {
    return std::regex(std::string(message) +
                      " in module DIREVAD  at address [0-9A-F]{4}:[0-9A-F]{4}");
}

// mirlapp (or `options.binary`) started in `dir`, once its title bar is drawn
// and its output has come to rest.
inline PtySession start_in(const TempDir& dir, PtyOptions options = {}) {
    if (options.binary.empty()) {
        options.binary = MIRLAPP_BINARY;
    }
    options.cwd = dir.str();
    auto app = PtySession::start(options);
    app.wait_for_text(title);
    app.wait_quiet();
    return app;
}

// Keeps reading the program's output until `done` holds.
template <typename Condition>
void wait_until(PtySession& app, Condition done, std::string_view what) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "waited in vain for " << what;
        app.wait_quiet(20ms);
    }
}

} // namespace mirl::e2e
