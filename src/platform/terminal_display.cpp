#include "platform/factories.hpp"

namespace mirl::platform {

namespace {

class NullDisplay : public Display {
  public:
    bool reset() override { return true; }
    void present(const VideoFrame&) override {}
    void beep() override {}
    void repaint() override {}
    void release() override {}
};

} // namespace

std::unique_ptr<Display> make_display(int) { return std::make_unique<NullDisplay>(); }

} // namespace mirl::platform
