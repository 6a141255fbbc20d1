// Turns frames into the bytes that make a terminal show them, sending only
// what differs from what the terminal already shows. Pure: bytes go into a
// string, the caller writes them.
#pragma once

#include "platform/terminal/terminal_environment.hpp"
#include "platform/terminal/video_frame.hpp"

#include <array>
#include <optional>
#include <string>
#include <utility>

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
    using Shadow = std::array<std::array<std::optional<ScreenCell>, frame_columns>, frame_lines>;

    void clear(std::string& out);
    void draw(const VideoFrame& frame, std::string& out);
    void scroll(const VideoFrame& frame, std::string& out);
    void put(const VideoFrame& frame, Position at, std::string& out);
    void move_to(Position target, const VideoFrame& frame, std::string& out);
    void set_pen(int pen, std::string& out);
    void set_shape(std::optional<CursorShape> shape, std::string& out);
    bool shows(const Shadow& shadow, Position at, const ScreenCell& cell) const;
    int drawing_cost(const Shadow& shadow, const VideoFrame& frame) const;
    int drawn_columns() const;
    int drawn_lines() const;
    Position cursor_of(const VideoFrame& frame) const;

    TerminalProfile profile_;
    int columns_ = frame_columns;
    int lines_ = frame_lines;
    // What each cell of the terminal shows; empty where that is not known.
    Shadow shown_{};
    std::optional<Position> cursor_;
    int pen_ = unknown_pen;
    std::optional<std::pair<int, int>> margins_;
    std::optional<bool> cursor_visible_;
    std::optional<CursorShape> cursor_shape_;
    VideoFrame last_;
    bool drawn_ = false;
    bool released_ = true;
};

} // namespace mirl::platform
