// What the console needs from the thing that shows the screen: a real
// terminal, a plain-text transcript (display_choice.hpp chooses between
// them), or a test's fake.
#pragma once

#include "platform/terminal/screen_record.hpp"
#include "platform/terminal/video_frame.hpp"

#include <string_view>

namespace mirl::platform {

class Display : public ScreenRecord {
  public:
    // What scrolls off or is cleared matters only to a display that keeps a
    // record of it (the transcript); a terminal shows the frames it is given.
    void note_scroll_off(const FrameLine&) override {}
    void note_clear(const VideoFrame&) override {}

    // Brings the output to its start state: on a terminal, cleared, painted
    // light grey on black, cursor hidden. False when it cannot.
    virtual bool reset() = 0;

    // Whether the output can show the picture now: false for a terminal
    // smaller than 80x24, which then shows a message with both sizes in its
    // place. Reads the terminal's size again.
    virtual bool fits() { return true; }

    // A sync point: the output is to show `frame`. Only differences are
    // sent. A terminal holds the frame back until show_now, so that a frame
    // presented after it replaces it unsent; a record takes each one.
    virtual void present(const VideoFrame& frame) = 0;

    // The program is about to wait: the output shows the frame last
    // presented, now.
    virtual void show_now() {}

    // The bell, at once: the frame presented before it may still be held.
    virtual void beep() = 0;

    // Draws the last presented frame again in full, now (after SIGWINCH or
    // SIGCONT, or when something else may have drawn on the terminal). A
    // terminal that has become too small shows the size message instead,
    // until a repaint finds it big enough again.
    virtual void repaint() = 0;

    // Text written while the program has not drawn on the output (a report
    // at start-up): it goes out as it is, at
    // the cursor, with only printable ASCII, CR and LF passed.
    virtual void write_plain(std::string_view text) = 0;

    // Gives the terminal back in its default state, the last frame presented
    // shown: cursor visible with its default shape, scrolling region and
    // attributes reset. The picture stays. Safe to call more than once.
    virtual void release() = 0;

    // Once the terminal is released for good: the cursor at the start of a
    // line of its own, a line end sent where what was written last left it
    // mid-line, so that what follows the program (the shell's prompt, a line
    // on standard error) starts a line. The transcript ends its lines itself.
    virtual void end_last_line() {}

    // The fixed bytes that release() sends, for a crash handler to send the
    // same; empty when it sends none.
    virtual std::string_view release_bytes() const { return {}; }

    // A write to the output has failed, and nothing written since reached
    // it: what the output was to show from then on was lost.
    virtual bool output_lost() const { return false; }
};

} // namespace mirl::platform
