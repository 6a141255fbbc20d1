#include "appfile/app_file.hpp"
#include "console/console.hpp"
#include "console/end_sequence.hpp"
#include "console/run_time_error.hpp"
#include "console/start_up.hpp"
#include "interview/driver.hpp"
#include "platform/keys/stream_key_source.hpp"
#include "platform/processes/posix_process_runner.hpp"
#include "platform/processes/posix_signal_watch.hpp"
#include "platform/streams/fd_writer.hpp"
#include "platform/terminal/display.hpp"

#include <memory>
#include <new>
#include <optional>
#include <unistd.h>

namespace {

using namespace mirl;

// Every piece of the program, built in an order that lets each way out give
// the terminal back: the modes are saved before anything else, and the signal
// handlers stand before the key source puts the terminal into raw mode.
class Program {
  public:
    Program()
        : display_(platform::make_display(STDOUT_FILENO)),
          watch_(STDIN_FILENO, modes_, STDOUT_FILENO, hooks()),
          keys_(platform::make_key_source(STDIN_FILENO, modes_, &watch_)),
          processes_(platform::make_process_runner(modes_)), console_{TextScreen{}, *display_,
                                                                      *keys_, *processes_} {
        console_.open_files = &app_file_;
    }

    // Runs the interview and the end sequence; returns the exit status. Every
    // way out of the interview ends here, and nothing escapes.
    int run() {
        const Ending ending = run_until_ending();
        int status = exit_status(ending);
        try {
            status = run_end_sequence(console_, ending);
        } catch (...) {
            release_display();
            status = status != 0 ? status : 255;
        }
        modes_.restore();
        return status;
    }

  private:
    Ending run_until_ending() {
        try {
            start_up_checks(console_);
            run_interview(console_, app_file_);
        } catch (const ProgramEnding& ending) {
            return Ending{ending.kind};
        } catch (const RunTimeError& error) {
            return Ending{EndingKind::fatal, error};
        } catch (const std::bad_alloc&) {
            return Ending{EndingKind::fatal, RunTimeError{7, 0}};
        } catch (...) {
            // A failure no run-time error names: reported, as the PC program
            // reported a number it had no text for.
            return Ending{EndingKind::fatal, RunTimeError{255, 0}};
        }
    }

    platform::SignalHooks hooks() {
        return {
            .resized = [this] { display_->repaint(); },
            .stopping = [this] { give_terminal_back(); },
            .continued =
                [this] {
                    modes_.enter_raw();
                    display_->repaint();
                },
            .terminating =
                [this] {
                    // The file's last lines are written; a failure can no
                    // longer be reported.
                    try {
                        app_file_.close_open_files();
                    } catch (const RunTimeError&) {
                    }
                    give_terminal_back();
                },
        };
    }

    void give_terminal_back() {
        display_->release();
        modes_.restore();
    }

    void release_display() noexcept {
        try {
            display_->release();
        } catch (...) {
        }
    }

    platform::TerminalModes modes_{STDIN_FILENO};
    std::unique_ptr<platform::Display> display_;
    AppFile app_file_;
    platform::PosixSignalWatch watch_;
    std::unique_ptr<platform::KeySource> keys_;
    std::unique_ptr<platform::ProcessRunner> processes_;
    Console console_;
};

} // namespace

int main() {
    std::optional<Program> program;
    try {
        program.emplace();
    } catch (...) {
        // Nothing has been drawn yet: the message goes out as plain text.
        platform::write_all(STDOUT_FILENO, start_up_failure_report("Out of memory"));
        return 1;
    }
    return program->run();
}
