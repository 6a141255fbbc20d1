// Runs a program under a pseudo-terminal of a chosen size, with standard
// input, output and error as its only descriptors, and reads its screen
// back through libvterm. Rows and columns count from 1, as the program's own
// do. Waits have hard time limits and throw, with the screen in the message,
// when they run out. The terminal is read only inside the calls that wait,
// so a test can leave it unread (a terminal that takes nothing) or hang it
// up.
#pragma once

#include "virtual_terminal.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <utility>
#include <vector>

namespace mirl::e2e {

using namespace std::chrono_literals;

enum class Input {
    pty,  // standard input is the terminal
    file, // a file holding `PtyOptions::input`
    pipe, // a pipe that starts with `PtyOptions::input`; see write_input, close_input
};

struct PtyOptions {
    std::string binary{};
    std::vector<std::string> arguments{};
    int columns = 80;
    int lines = 25;
    // False: the pseudo-terminal reports a size of 0x0, as a serial line
    // does; the screen read back keeps `columns` and `lines`.
    bool reports_size = true;
    // Added to a clean environment of TERM=xterm-256color, LANG=C.UTF-8, HOME
    // and PATH; an entry replaces one of those with the same name.
    std::vector<std::pair<std::string, std::string>> env{};
    // Taken out of the environment (for example "TERM").
    std::vector<std::string> unset{};
    std::string cwd{}; // empty: the test's own
    Input input_from = Input::pty;
    std::string input{};
    bool capture_stdout = false; // standard output to a pipe instead of the terminal
    bool capture_stderr = false;
    int stdout_fd = -1;        // standard output to this descriptor of the caller's
    std::string stderr_file{}; // standard error to this file, created afresh
};

// Whether process `pid` sleeps in a write, to descriptor `fd` when it is not
// -1 (from what /proc says of the call it is in).
bool sleeps_in_write(pid_t pid, int fd = -1);

struct ExitStatus {
    int code = -1;  // the exit code, or -1 when a signal ended the program
    int signal = 0; // the signal that ended it, or 0
    bool operator==(const ExitStatus&) const = default;
};

class PtySession {
  public:
    static PtySession start(const PtyOptions& options);
    ~PtySession();
    PtySession(PtySession&& other) noexcept;
    PtySession& operator=(PtySession&&) = delete;
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Bytes as typed at the terminal.
    void type(std::string_view bytes);
    // Gives the terminal a new size, which sends the program SIGWINCH.
    void resize(int columns, int lines);
    // For Input::pipe: more bytes, and the end of the input.
    void write_input(std::string_view bytes);
    void close_input();

    // Returns once no output has come for `quiet`.
    void wait_quiet(std::chrono::milliseconds quiet = 150ms, std::chrono::milliseconds limit = 10s);
    // Returns once `text` stands on one line of the screen.
    void wait_for_text(std::string_view text, std::chrono::milliseconds limit = 10s);
    // Returns once the bytes sent to the terminal hold `text`.
    void wait_for_output(std::string_view text, std::chrono::milliseconds limit = 10s);
    // Returns once standard error (captured) holds `text`.
    void wait_for_stderr(std::string_view text, std::chrono::milliseconds limit = 10s);
    // Waits for the program to end, reading its output meanwhile.
    ExitStatus wait_exit(std::chrono::milliseconds limit = 10s);
    // Types `key` again and again until the program ends: for a key wait
    // that lets keys typed too early go by.
    ExitStatus type_until_exit(std::string_view key, std::chrono::milliseconds limit = 10s);
    // The program's end if it comes within `limit`; the terminal is read
    // meanwhile unless `read` says otherwise.
    enum class Reading { terminal, none };
    std::optional<ExitStatus> exit_within(std::chrono::milliseconds limit,
                                          Reading read = Reading::terminal);
    // Returns once the program has put the terminal into raw mode, so that
    // keys typed now are read as keys.
    void wait_for_raw_mode(std::chrono::milliseconds limit = 10s);
    // Whether the program is blocked in a write to its standard output, and
    // a wait for it, reading the terminal meanwhile.
    bool in_write_to_output() const;
    void wait_for_blocked_output(std::chrono::milliseconds limit = 10s);
    // Changes the window's size back and forth, reading nothing, until the
    // repaints it asks for fill the terminal and the program is blocked in
    // a write to its output; whether it is within `limit`.
    bool resize_until_blocked(std::chrono::milliseconds limit = 20s);
    // Suspends the terminal's output (tcflow, as XOFF would) and resumes it:
    // meanwhile no byte goes out, and the program's writes wait, however
    // few bytes they bring.
    void suspend_output();
    void resume_output();
    // Closes the terminal's master side: the program's terminal hangs up.
    void hang_up();

    const VirtualTerminal& terminal() const { return *terminal_; }
    TerminalCell cell(int row, int column) const { return terminal_->cell(row, column); }
    // The characters of a line, trailing blanks removed.
    std::string row_text(int row) const { return terminal_->row_text(row); }
    std::string screen_text() const { return terminal_->screen_text(); }
    CursorState cursor() const { return terminal_->cursor(); }

    // Every byte the program wrote to the terminal, and to the captured
    // standard output and error.
    const std::string& output() const { return output_; }
    const std::string& captured_stdout() const { return stdout_; }
    const std::string& captured_stderr() const { return stderr_; }

    // The terminal's modes as they were before the program started, and now.
    const termios& modes_at_start() const { return modes_at_start_; }
    termios modes_now() const;
    // The file status flags of the terminal's open file (O_NONBLOCK among
    // them), which the program shares with whoever else has the terminal:
    // as they were before the program started, and now.
    int status_flags_at_start() const { return status_flags_at_start_; }
    int status_flags_now() const;

    pid_t pid() const { return pid_; }

  private:
    PtySession() = default;
    // Reads what is there, waiting at most `wait` for something to arrive.
    // True when anything came.
    bool pump(std::chrono::milliseconds wait);
    // Notes the program's end if it has come.
    bool ended();
    [[noreturn]] void fail(const std::string& what) const;

    pid_t pid_ = -1;
    int master_ = -1;
    int slave_ = -1; // kept open so that modes can be read after the program ends
    int input_ = -1;
    int stdout_pipe_ = -1;
    int stderr_pipe_ = -1;
    std::optional<ExitStatus> status_;
    std::unique_ptr<VirtualTerminal> terminal_;
    std::string output_;
    std::string stdout_;
    std::string stderr_;
    termios modes_at_start_{};
    int status_flags_at_start_ = 0;
};

} // namespace mirl::e2e
