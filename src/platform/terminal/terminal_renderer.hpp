// Turns frames into the bytes that make a terminal show them, sending only
// what differs from what the terminal already shows. Pure: bytes go into a
// string, the caller writes them.
#pragma once

#include "platform/terminal/shown_cells.hpp"
#include "platform/terminal/terminal_environment.hpp"
#include "platform/terminal/video_frame.hpp"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mirl::platform {

class TerminalRenderer {
  public:
    explicit TerminalRenderer(TerminalProfile profile);

    // The terminal's size; nothing is drawn beyond it, nor beyond 80x25.
    void set_terminal_size(int columns, int lines);

    // Clears the terminal and paints the 80x25 area light grey on black,
    // cursor hidden at the top left.
    void reset(std::string& out);
    // Makes the terminal show `frame`.
    void present(const VideoFrame& frame, std::string& out);
    // Clears the terminal and draws the last frame again in full; nothing
    // before the terminal was first drawn on.
    void repaint(std::string& out);
    // Cursor visible in its default shape where the frame had it, scrolling
    // region and attributes reset. Nothing the second time, nor before the
    // terminal was drawn on.
    void release(std::string& out);

  private:
    struct Position {
        int row = 1;
        int column = 1;
        bool operator==(const Position&) const = default;
    };
    // One way of bringing the terminal to a frame; present tries a few and
    // sends the shortest.
    struct Plan {
        bool scroll = false;
        int erase_from = 0; // the line from which ED erases everything first; 0 for none
        int erase_background = 0;
        bool erase_every_blank_run = false; // also runs shorter than their erase
    };

    void clear(std::string& out);
    void draw(const VideoFrame& frame, std::string& out);
    std::vector<Plan> plans(const VideoFrame& frame) const;
    void carry_out(const Plan& plan, const VideoFrame& frame, std::string& out);
    bool can_scroll(const ScrollHint& hint) const;
    ShownCells scrolled(const ScrollHint& hint) const;
    void scroll(const VideoFrame& frame, std::string& out);
    void erase_below(int row, int background, const VideoFrame& frame, std::string& out);
    void draw_line(const VideoFrame& frame, int row, bool erase_every_blank_run, std::string& out);
    int draw_blank_run(const VideoFrame& frame, Position at, bool erase_every_blank_run,
                       std::string& out);
    void put(const VideoFrame& frame, Position at, std::string& out);
    void move_to(Position target, const VideoFrame& frame, std::string& out);
    std::string shortest_move(Position target, const VideoFrame& frame) const;
    std::string along_line(int row, int from, int to, const VideoFrame& frame) const;
    bool line_feeds_are_safe(int from_row, int to_row) const;
    void note_change(Position after);
    void set_pen(int pen, std::string& out);
    int blank_pen(const ScreenCell& cell) const;
    void set_shape(std::optional<CursorShape> shape, std::string& out);
    bool looks_same(const std::optional<ScreenCell>& shown, const ScreenCell& cell) const;
    bool pen_fits(int pen, const ScreenCell& cell) const;
    bool can_erase() const;
    bool can_erase_line() const;
    bool can_erase_display() const;
    int drawn_columns() const;
    int drawn_lines() const;
    Position cursor_of(const VideoFrame& frame) const;

    TerminalProfile profile_;
    int columns_ = frame_columns;
    int lines_ = frame_lines;
    // What each cell of the terminal shows; empty where that is not known.
    ShownCells shown_{};
    std::optional<Position> cursor_;
    int pen_ = unknown_pen;
    std::optional<std::pair<int, int>> margins_;
    std::optional<bool> cursor_visible_;
    std::optional<CursorShape> cursor_shape_;
    VideoFrame last_;
    // The shadow shows last_ (false after a clear, until the next drawing).
    bool synced_ = false;
    // While a frame is drawn: whether a cell changed yet, where the cursor
    // stands after the last change, and whether it moved elsewhere since.
    bool changed_ = false;
    std::optional<Position> after_change_;
    bool strayed_ = false;
    bool drawn_ = false;
    bool released_ = true;
};

} // namespace mirl::platform
