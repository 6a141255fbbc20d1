#include "platform/factories.hpp"

#include <unistd.h>

namespace mirl::platform {

namespace {

class ByteKeySource : public KeySource {
  public:
    explicit ByteKeySource(int fd) : fd_(fd) {}
    std::optional<Key> read_key() override {
        unsigned char c = 0;
        if (::read(fd_, &c, 1) != 1) {
            return std::nullopt;
        }
        return typed(c);
    }
    std::optional<Key> peek_key() override { return std::nullopt; }
    void wait_for_new_key(std::chrono::milliseconds) override {}
    void discard_type_ahead() override {}

  private:
    int fd_;
};

} // namespace

std::unique_ptr<KeySource> make_key_source(int fd, TerminalModes& modes, SignalWatch*) {
    modes.enter_raw();
    return std::make_unique<ByteKeySource>(fd);
}

} // namespace mirl::platform
