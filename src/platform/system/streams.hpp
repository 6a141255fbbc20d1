// The program's standard streams and its writes to descriptors: what the
// standard streams are connected to, descriptors 0 to 2 opened where they are
// closed, whole writes that a termination signal does not hold back, the
// plain text that goes out beside the picture, and the lines on standard
// error.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace mirl::platform {

// Standard input and standard output are both a terminal: neither is
// redirected to a file, a pipe or another device.
bool standard_streams_are_terminal();

// Standard error is the terminal that standard output is: what is written
// there shows in the picture.
bool standard_error_is_output_terminal();

// `b` is a terminal, and the same terminal device as `a`.
bool same_terminal(int a, int b);

// Opens /dev/null on each of descriptors 0 to 2 that is closed, so that no
// file or pipe the program opens later lands there and is taken for one of
// them. False when that fails.
bool open_missing_standard_streams();

// Writes every byte of `bytes`, through partial writes, interrupted calls and
// a full non-blocking descriptor. False when the output is gone, errno
// saying why (a write of 0 bytes: ENOSPC). A write that blocks holds no
// termination signal and no stop back (write_once, signals.hpp).
bool write_all(int fd, std::string_view bytes);

// The output the screen is shown on, written whole (write_all). The first
// failure ends the program: a terminal that is gone (EIO) as a hang-up
// (throw_hang_up), anything else as the run-time error of a failed write
// (61 "Disk full" for a medium without room), its cause on standard error.
// After it nothing more is written, so that the ending it leads to cannot
// fail on the same output again.
class ScreenOutput {
  public:
    explicit ScreenOutput(int fd);

    int fd() const { return fd_; }
    void write(std::string_view bytes);
    // A write has failed: what came after it went nowhere.
    bool failed() const { return failed_; }

  private:
    int fd_;
    bool terminal_;
    bool failed_ = false;
};

// The keys may have put a terminal into raw mode, where a bare LF does not
// return the carriage: CR LF there, LF anywhere else.
std::string_view line_end(int fd);

// What a plain text may carry to the output: no byte of it acts as a
// control code there but the line ends, which become `line_end`.
std::string printable(std::string_view text, std::string_view line_end);

// Writes `text` to standard error as plain text (printable), each '\n' the
// line end that standard error needs. False when it could not be written.
bool write_error_lines(std::string_view text);
// The line on standard error of program `name` whose standard output could
// not be written, for the reason errno holds.
void write_output_failure(std::string_view name);
// The same within `limit` (write_within), for a program that is ending.
bool write_error_lines_within(std::string_view text, std::chrono::milliseconds limit);

} // namespace mirl::platform
