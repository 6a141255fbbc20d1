// Signals as the waiting parts of the program see them. Handlers only set
// flags and wake a pipe; the work is done here, outside the handler.
#pragma once

namespace mirl::platform {

// A termination signal (SIGTERM, SIGHUP, SIGUSR1 and the like) on its way
// out: thrown from the wait that noticed it, caught by main(), which closes
// the application file, gives the terminal back and dies of the signal.
struct TerminationSignal {
    int signal;
};

class SignalWatch {
  public:
    virtual ~SignalWatch() = default;
    // Readable while a signal waits to be handled; poll it beside the input.
    virtual int wake_fd() const = 0;
    // Handles every signal that has arrived but SIGINT: resize, stop and
    // continue, a child's end; throws TerminationSignal for a termination.
    virtual void handle_pending() = 0;
    // How many SIGINTs came in since the last call, each of which the caller
    // queues as a Ctrl-Break key.
    virtual int take_interrupts() = 0;
};

} // namespace mirl::platform
