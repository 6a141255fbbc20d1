// The console: the one text screen together with the platform pieces that
// show it, feed it keys and run commands. Every console operation takes it.
// Here are the operations that go past the screen model to the display: the
// sync point, the waits, the bell, the reset, the pause and output that is
// written rather than drawn.
#pragma once

#include "console/text_screen.hpp"
#include "platform/keys/key_source.hpp"
#include "platform/system/files.hpp"
#include "platform/system/processes.hpp"
#include "platform/terminal/display.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace mirl {

struct Console {
    TextScreen screen;
    platform::Display& display;
    platform::KeySource& keys;
    platform::ProcessRunner& processes;
    // Standard input and output are both the terminal.
    bool console_is_terminal = false;
    // Closed first by the end sequence.
    platform::OpenFiles* open_files = nullptr;
    // Set by reset_display: until then the output is not the program's to
    // draw on, and the reports and a command's output go out as plain text.
    bool display_taken = false;
    // Standard error is the terminal the picture is drawn on: a line written
    // there while the program holds the terminal would land in the picture.
    bool error_in_picture = false;
    // Lines for standard error, each with its '\n', that wait for the
    // terminal to be given back (error_in_picture).
    std::string held_error_lines{};
    // The run-time error reports written to the display, each a line for
    // standard error with its '\n': it carries them once the display has
    // lost its output (Display::output_lost).
    std::string written_reports{};

    // A sync point: the display is given the screen as it stands. A
    // terminal shows it only once the program waits (show).
    void sync() {
        if (!display_taken) {
            return;
        }
        display.present(screen.frame());
        screen.scroll = {};
    }
    // The program is about to wait, for time, for a command that takes the
    // terminal, or for a key where none waits: the display shows the screen
    // as it stands, now.
    void show() {
        sync();
        if (display_taken) {
            display.show_now();
        }
    }
    // Takes the next key, the screen shown first unless a key already waits:
    // nobody sees a screen that the key waiting replaces at once.
    std::optional<platform::Key> read_key() {
        sync();
        if (display_taken && !keys.peek_key()) {
            display.show_now();
        }
        return keys.read_key();
    }
    // The bell alone: what the screen shows follows at the next wait.
    void beep() {
        sync();
        display.beep();
    }
};

// Puts the display into its start state; run-time error 5 when it cannot.
void reset_display(Console& console);

// Waits `seconds` (plain seconds) or until a key arrives that was not yet
// waiting; the key stays queued. 0, negative or 131072 and more: no limit.
void pause(Console& console, int seconds);

// Output that is written rather than drawn: the reports of the endings and
// whatever a command prints, at the cursor as a terminal would write it.
// Writes `bytes` through the screen's teletype (CR, LF, BS, TAB and BEL act,
// the colours stay those of the cells) and syncs; where they held bells, the
// result is shown first and the bells ring after it. Before the display is
// taken they go out as plain text.
void write_system_output(Console& console, std::string_view bytes);

} // namespace mirl
