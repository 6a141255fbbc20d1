// mirlapp itself: the command line answered, memory to start with checked,
// the pieces of every room built, the program run to its ending
// (run_to_ending) and through the end sequence, and the terminal given back
// before the exit status is returned. A termination signal instead closes the
// application file, gives the terminal back at once and dies of the signal.
#include "app/arguments.hpp"
#include "app/run_to_ending.hpp"
#include "appfile/app_file.hpp"
#include "console/console.hpp"
#include "console/endings.hpp"
#include "platform/keys/key_source.hpp"
#include "platform/system/environment.hpp"
#include "platform/system/processes.hpp"
#include "platform/system/run_time_error.hpp"
#include "platform/system/signals.hpp"
#include "platform/system/streams.hpp"
#include "platform/terminal/display_choice.hpp"
#include "platform/terminal/terminal_session.hpp"

#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace {

using namespace mirl;

// Address space the start-up must be able to get (it needs under 256 KiB
// beyond what the loader took, the terminal description and the locale
// included), and heap kept back for the report of a later "Out of memory".
constexpr std::size_t start_up_headroom = 1024 * 1024;
constexpr std::size_t report_reserve = 64 * 1024;

// Every piece of the program, built in an order that lets each way out give
// the terminal back: the signal handlers first of all, before the locale and
// the terminal description are read (a Ctrl-C pressed at once is a
// Ctrl-Break), then the terminal's owner, which saves the modes and tells
// the handlers what a crash gives back, all before the key source takes the
// terminal over.
class Program {
  public:
    explicit Program(platform::MemoryReserve& reserve)
        : watch_(platform::CrashRestore{}, hooks()), reserve_(reserve),
          environment_(platform::read_environment()),
          terminal_(STDIN_FILENO, STDOUT_FILENO,
                    platform::make_display(STDOUT_FILENO, environment_)),
          keys_(take_terminal()),
          processes_(platform::make_process_runner(terminal_, watch_, environment_)),
          console_{TextScreen{}, terminal_.display(), *keys_, *processes_} {
        console_.open_files = &app_file_;
        // At a terminal the break and the errors wait for a key; a standard
        // error in the picture holds the causes until the terminal is back.
        console_.console_is_terminal = platform::standard_streams_are_terminal();
        console_.error_in_picture = platform::standard_error_is_output_terminal();
    }

    // Runs the interview and the end sequence; returns the exit status. Every
    // way out of the interview ends here, and nothing escapes.
    int run() {
        try {
            const Ending ending =
                run_to_ending(console_, app_file_, [this] { reserve_.release(); });
            int status = exit_status(ending);
            try {
                status = run_end_sequence(console_, ending);
            } catch (const platform::RunTimeError& error) {
                // The output failed on the report: only standard error is left.
                status = output_failed(status, error);
            } catch (const std::exception& failure) {
                // The end sequence broke off on a failure of the library.
                hold_cause("the ending broke off: ", failure.what());
                status = status != 0 ? status : unprintable_error;
            }
            status = release_display(status);
            platform::hold_keyboard_signals();
            terminal_.give_back();
            platform::write_error_lines(held_error_lines());
            write_lost_reports();
            point_to_earlier_application();
            return status;
        } catch (const platform::TerminationSignal& termination) {
            end_by_signal(termination.signal);
        }
    }

  private:
    // The display's last bytes (the transcript's last screen among them): an
    // output that fails only now still makes the ending fail, its cause said.
    // Without memory for them, the reserve for the ending gives it for a
    // second try.
    int release_display(int status) {
        for (bool retried = false;; retried = true) {
            try {
                terminal_.display().release();
                return status;
            } catch (const platform::RunTimeError& error) {
                return output_failed(status, error);
            } catch (const std::bad_alloc&) {
                if (retried) {
                    return status != 0 ? status : out_of_memory;
                }
                reserve_.release();
            }
        }
    }

    // The output failed while the program ended: the cause on standard error,
    // and the failure's status unless the ending has one already.
    static int output_failed(int status, const platform::RunTimeError& error) {
        platform::write_error_lines("mirlapp: " + error.context + "\n");
        return status != 0 ? status : error.number;
    }

    // The reports that the output failed to carry go to standard error, so
    // that its failure hides no other.
    void write_lost_reports() {
        if (terminal_.display().output_lost()) {
            platform::write_error_lines(console_.written_reports);
        }
    }

    // Last of all, below whatever the terminal shows: where the application
    // found at the start is, when no new one has taken its place.
    void point_to_earlier_application() {
        if (app_file_.earlier_application_in_backup()) {
            platform::write_error_lines("mirlapp: the earlier application is kept in " +
                                        std::string(backup_file_name) + "\n");
        }
    }

    // A termination signal: the file's last lines written, the terminal given
    // back without waiting on an output that takes nothing, the causes held
    // for standard error, a failure to close the file among them, and the
    // death of the signal.
    [[noreturn]] void end_by_signal(int signal) {
        try {
            app_file_.close_open_files();
        } catch (const platform::RunTimeError& error) {
            hold_cause(error.context);
        } catch (const std::bad_alloc&) {
            // The close failed and left no memory to say why; the descriptor
            // is let go all the same, and the signal still ends the program.
        }
        platform::hold_keyboard_signals();
        terminal_.give_back_at_once(platform::last_output_limit);
        // The signal may have cut the key wait short, the cursor behind "Hit
        // any key to return to system": in the picture, the causes start a
        // line of their own.
        platform::write_error_lines_within(held_error_lines(console_.error_in_picture ? "\n" : ""),
                                           platform::last_output_limit);
        platform::die_of(signal);
    }

    // A cause for standard error, kept with the end sequence's for below the
    // last screen.
    void hold_cause(std::string_view words, std::string_view more = {}) noexcept {
        try {
            console_.held_error_lines +=
                platform::printable("mirlapp: " + std::string(words) + std::string(more), "") +
                '\n';
        } catch (const std::bad_alloc&) {
            // No memory left for the words: the failure still shows in the
            // exit status, or the signal ends the program all the same.
        }
    }

    // What the end sequence kept back from a standard error that shows in
    // the picture, taken once, for below the last screen, after `lead` when
    // there is any.
    std::string held_error_lines(std::string_view lead = {}) {
        const std::string held = std::exchange(console_.held_error_lines, {});
        return held.empty() ? held : std::string(lead) + held;
    }

    // The handlers learn what a crash gives back before the key source takes
    // the terminal over.
    std::unique_ptr<platform::KeySource> take_terminal() {
        watch_.set_crash_restore(terminal_.crash_restore());
        return platform::make_key_source(STDIN_FILENO, terminal_, &watch_, environment_);
    }

    platform::SignalHooks hooks() {
        return {
            .resized = [this] { terminal_.display().repaint(); },
            .stopping = [this] { terminal_.give_back_for_stop(); },
            .continued = [this] { terminal_.continued(); },
        };
    }

    static constexpr int out_of_memory = 7;
    static constexpr int unprintable_error = 255;

    platform::PosixSignalWatch watch_;
    platform::MemoryReserve& reserve_;
    const platform::Environment environment_;
    platform::TerminalOwner terminal_;
    AppFile app_file_;
    std::unique_ptr<platform::KeySource> keys_;
    std::unique_ptr<platform::ProcessRunner> processes_;
    Console console_;
};

} // namespace

int main(int argc, char** argv) {
    if (!platform::open_missing_standard_streams()) {
        return 1;
    }
    // Answered before the terminal or the file is touched.
    const platform::CommandLine command_line =
        read_command_line(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
    if (command_line.action != platform::CommandLineAction::run) {
        return platform::answer_command_line(command_line);
    }
    platform::MemoryReserve reserve(start_up_headroom, report_reserve);
    std::optional<Program> program;
    try {
        if (reserve.available()) {
            program.emplace(reserve);
        }
    } catch (const std::bad_alloc&) {
        // Reported below, as a start-up without memory.
    } catch (const std::exception& failure) {
        // What the system or the library refused (a descriptor, say), in
        // plain words. Nothing else is thrown while the pieces are built:
        // they neither wait nor write.
        platform::write_error_lines(std::string("mirlapp: cannot start: ") + failure.what() + "\n");
        return 1;
    }
    if (!program) {
        // Nothing has been drawn yet: the message goes out as plain text.
        platform::write_all(STDOUT_FILENO, start_up_out_of_memory_report);
        return 1;
    }
    return program->run();
}
