// Bytes from the terminal grouped by the keys they decode to, for
// mirlapp-keys: "1b 5b 31 3b 35 44  ->  Ctrl-Left".
#pragma once

#include "platform/keys/key.hpp"
#include "platform/keys/key_decoder.hpp"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace mirl::platform {

struct KeyPress {
    std::string bytes; // as received; empty for a Ctrl-Break from a SIGINT
    std::vector<Key> keys;
};

// Feeds a decoder one byte at a time, so that each key comes with the bytes
// that made it.
class KeyPressSplitter {
  public:
    explicit KeyPressSplitter(KeyDecoder decoder) : decoder_(decoder) {}
    explicit KeyPressSplitter(KeyDecoder::Options options) : decoder_(options) {}

    std::vector<KeyPress> feed(std::string_view bytes);
    std::vector<KeyPress> elapse(std::chrono::milliseconds since_last_byte);
    bool pending() const { return decoder_.pending(); }

  private:
    void collect(std::vector<Key> keys, std::vector<KeyPress>& out);

    KeyDecoder decoder_;
    std::string bytes_;
};

// "1b 5b 41  ->  Up"; "(SIGINT)  ->  Ctrl-Break" for a press without bytes.
std::string format_key_press(const KeyPress& press);

} // namespace mirl::platform
