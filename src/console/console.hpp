// The console: the one text screen together with the platform pieces that
// show it, feed it keys and run commands. Every console operation takes it.
// Here are the operations that go past the screen model to the display: the
// sync point, the bell, the reset, the pause and output that is written
// rather than drawn.
#pragma once

#include "console/text_screen.hpp"
#include "platform/keys/key_source.hpp"
#include "platform/system/processes.hpp"
#include "platform/terminal/display.hpp"

#include <string>
#include <string_view>

namespace mirl {

// Whatever holds files open; the end sequence closes them first.
class OpenFiles {
  public:
    virtual ~OpenFiles() = default;
    // Closes every open file. May raise a run-time error (the last bytes
    // could not be written); a file is never closed twice.
    virtual void close_open_files() = 0;
};

struct Console {
    TextScreen screen;
    platform::Display& display;
    platform::KeySource& keys;
    platform::ProcessRunner& processes;
    // Standard input and output are both the terminal.
    bool console_is_terminal = false;
    OpenFiles* open_files = nullptr;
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

    // A sync point: the display shows the screen as it stands.
    void sync() {
        if (!display_taken) {
            return;
        }
        display.present(screen.frame());
        screen.scroll = {};
    }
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
// the colours stay those of the cells) and shows the result at once, bells
// included. Before the display is taken they go out as plain text.
void write_system_output(Console& console, std::string_view bytes);

} // namespace mirl
