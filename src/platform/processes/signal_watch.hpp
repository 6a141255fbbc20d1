// Signals as the waiting parts of the program see them. Handlers only set
// flags and wake a pipe; the work is done here, outside the handler.
#pragma once

namespace mirl::platform {

class SignalWatch {
  public:
    virtual ~SignalWatch() = default;
    // Readable while a signal waits to be handled; poll it beside the input.
    virtual int wake_fd() const = 0;
    // Handles every signal that has arrived (resize, stop and continue,
    // terminate) and returns how many SIGINTs came in, each of which the
    // caller queues as a Ctrl-Break key.
    virtual int handle_pending() = 0;
};

} // namespace mirl::platform
