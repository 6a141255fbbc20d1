// What a record of the screens is told as it happens, because a sync shows
// only what stands by then: each line as it scrolls off the top and each
// screen as it stood just before it was cleared.
#pragma once

#include "platform/terminal/video_frame.hpp"

namespace mirl::platform {

class ScreenRecord {
  public:
    virtual ~ScreenRecord() = default;

    // Line 1 as it stands, about to scroll off the top of the screen.
    virtual void note_scroll_off(const FrameLine& line) = 0;
    // The screen as it stands, about to be cleared.
    virtual void note_clear(const VideoFrame& frame) = 0;
};

} // namespace mirl::platform
