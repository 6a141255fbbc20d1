/*
 * Supplies a process runner whose every run returns SpawnResult::failed at once, starting no child
 * and never calling the output callback; the caller owns the runner.
 */
#include "platform/factories.hpp"

namespace mirl::platform {

namespace {

class PosixProcessRunner : public ProcessRunner {
  public:
    SpawnResult run(const std::string&, const std::vector<std::string>&,
                    const std::function<void(std::string_view)>&) override {
        return SpawnResult::failed;
    }
};

} // namespace

std::unique_ptr<ProcessRunner> make_process_runner(TerminalModes&) {
    return std::make_unique<PosixProcessRunner>();
}

} // namespace mirl::platform
