// A pseudo-terminal for the platform's unit tests: its two ends, closed with
// the object, and its hang-up, the close of the master side while the slave
// side is still in use.
#pragma once

#include "platform/system/signals.hpp"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <pty.h>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace mirl::test {

class PseudoTerminal {
  public:
    PseudoTerminal() {
        if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
            throw std::runtime_error("openpty failed");
        }
    }
    ~PseudoTerminal() {
        hang_up();
        ::close(slave_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int master() const { return master_; }
    int slave() const { return slave_; }
    void hang_up() {
        if (master_ >= 0) {
            ::close(master_);
            master_ = -1;
        }
    }

  private:
    int master_ = -1;
    int slave_ = -1;
};

// `call` of `arguments` throws the hang-up: the termination by SIGHUP.
template <typename Call, typename... Arguments>
::testing::AssertionResult throws_hang_up(Call&& call, Arguments&&... arguments) {
    try {
        std::invoke(call, std::forward<Arguments>(arguments)...);
    } catch (const platform::TerminationSignal& termination) {
        if (termination.signal == SIGHUP) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "signal " << termination.signal << " was thrown";
    }
    return ::testing::AssertionFailure() << "the hang-up was not thrown";
}

} // namespace mirl::test
