// The whole interview, in process, over keys made from arbitrary bytes: the
// real console, question groups, application file and built-in interpreter,
// with a fake key source and a fake terminal that draws every frame through
// the real painter into libvterm. Checked: nothing crashes, and nothing
// loops without taking keys (a budget of key-source calls, not of time);
// the cursor stays on the screen; every frame the terminal shows is the
// frame presented, glyph for glyph, colour for colour, cursor included, so
// that no byte of an answer reaches the terminal as a control code; every
// pause has its limit of one second; and MIRL_APP.TXT is empty, gone (the
// review's DEL) or exactly 17 lines that end in CR LF.
//
// The first byte of the input chooses how the rest becomes keys (the byte
// rules of a pipe, a terminal's bytes through the key decoder in UTF-8 or
// code page 437, or raw keys of two bytes each) and the colour and glyph
// modes; the second the terminal's size and quirks and its erase character.
#include "app/run_to_ending.hpp"
#include "appfile/app_file.hpp"
#include "checked_terminal.hpp"
#include "console/endings.hpp"
#include "fakes.hpp"
#include "platform/keys/key_decoder.hpp"
#include "platform/keys/key_source.hpp"
#include "platform/terminal/terminal_profile.hpp"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

using namespace mirl;
using platform::ColourMode;
using platform::GlyphMode;
using platform::Key;
using platform::KeyName;
using platform::RepeatedGlyphs;

// Where MIRL_APP.TXT is written: a scratch directory made once, entered for
// each run and left again, so that the fuzzer's own paths stay the caller's.
// In memory where the system has /dev/shm, as every run removes, writes and
// reads the file, which costs a disk's file system more.
// It is removed when the fuzzer exits, not when it dies of a fault.
int scratch_directory = -1;
int callers_directory = -1;
std::filesystem::path scratch_path;

// Aborts in the caller's directory, where the fuzzer leaves the input.
void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz_interview: %s\n", what);
        if (::fchdir(callers_directory) != 0) {
            std::fprintf(stderr, "fuzz_interview: the caller's directory is gone too\n");
        }
        std::abort();
    }
}

std::vector<Key> keys_from(std::uint8_t form, std::uint8_t erase_byte, std::string_view bytes) {
    std::vector<Key> keys;
    switch (form) {
    case 0: { // a pipe: every byte a key by the byte rules
        std::uint8_t previous = 0;
        for (const char c : bytes) {
            const auto b = static_cast<std::uint8_t>(c);
            if (const auto key = platform::key_from_byte(b, previous)) {
                keys.push_back(*key);
            }
            previous = b;
        }
        break;
    }
    case 1:
    case 2: { // a terminal's bytes, each quiet long enough to end the Esc wait
        platform::KeyDecoder decoder({
            .erase_byte = erase_byte,
            .encoding = form == 1 ? platform::InputEncoding::utf8 : platform::InputEncoding::cp437,
        });
        keys = decoder.feed(bytes);
        const auto rest = decoder.elapse(platform::KeyDecoder::escape_wait);
        keys.insert(keys.end(), rest.begin(), rest.end());
        break;
    }
    default: // any key at all, Ctrl-Break and the keys no terminal sends included
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto b = static_cast<std::uint8_t>(bytes[i]);
            const auto c = static_cast<std::uint8_t>(bytes[i + 1]);
            const auto name =
                static_cast<KeyName>((b & 0x1F) % (static_cast<int>(KeyName::unmappable) + 1));
            keys.push_back(name == KeyName::character ? platform::typed(c, b >> 5)
                                                      : platform::named(name, b >> 5));
        }
        break;
    }
    return keys;
}

// Empty, gone, or 17 lines, each ending in CR LF and holding neither.
void require_app_file_whole() {
    std::ifstream file(app_file_name, std::ios::binary);
    if (!file) {
        return;
    }
    std::stringstream text;
    text << file.rdbuf();
    const std::string bytes = text.str();
    if (bytes.empty()) {
        return;
    }
    int lines = 0;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string_view line(bytes.data() + start, end - start);
        require(line.find_first_of("\r\n") == std::string_view::npos, "a line holds CR or LF");
        ++lines;
    }
    require(start == bytes.size() && lines == 17, "the file is not 17 CR LF lines");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char in_memory[] = "/dev/shm/fuzz_interview.XXXXXX";
    char on_disk[] = "/tmp/fuzz_interview.XXXXXX";
    const char* name = ::mkdtemp(in_memory) != nullptr ? in_memory : ::mkdtemp(on_disk);
    require(name != nullptr, "no scratch directory");
    scratch_directory = ::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    callers_directory = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    require(scratch_directory >= 0 && callers_directory >= 0, "no scratch directory");
    scratch_path = name;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(scratch_path, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    constexpr std::uint8_t erase_bytes[] = {127, 8, 0x17, '#'};
    constexpr std::array<std::pair<int, int>, 4> sizes = {
        {{80, 25}, {80, 24}, {100, 30}, {81, 26}}};
    const std::uint8_t form = data[0] & 3;
    // UTF-8 twice over: with REP, once repeating every glyph and once, as
    // tmux does, only those of one byte.
    const std::uint8_t glyphs = (data[0] >> 5) & 3;
    const platform::TerminalProfile profile{
        .colours = static_cast<ColourMode>(((data[0] >> 2) & 7) % 5),
        .glyphs = static_cast<GlyphMode>(glyphs % 3),
        .cursor_shapes = (data[1] & 4) != 0      ? platform::CursorShapes::linux_console
                         : (data[1] & 0x40) != 0 ? platform::CursorShapes::none
                                                 : platform::CursorShapes::decscusr,
        .background_colour_erase = (data[1] & 8) != 0,
        .repeat = (data[1] & 0x80) == 0 ? RepeatedGlyphs::none
                  : glyphs == 3         ? RepeatedGlyphs::all
                                        : RepeatedGlyphs::one_byte,
        .insert_delete_characters = (data[0] & 0x80) != 0,
    };
    const auto [columns, lines] = sizes[data[1] & 3];
    const std::vector<Key> keys =
        keys_from(form, erase_bytes[(data[1] >> 4) & 3],
                  std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));

    require(::fchdir(scratch_directory) == 0, "the scratch directory is gone");
    std::filesystem::remove(app_file_name);
    // The scripted type-ahead. Every call counts against a budget that grows
    // with the keys given: a loop that asks and asks without taking keys
    // ends the run as a hang. The modem menu's pause is one second; the end
    // sequence's moment is none here, so that a run takes no time.
    test::ScriptedKeys key_source;
    key_source.queue.assign(keys.begin(), keys.end());
    key_source.on_call = [budget = 64 + 8 * keys.size()]() mutable {
        require(budget-- > 0, "the key source was asked again and again: a hang");
    };
    key_source.on_pause = [&key_source] {
        const std::chrono::milliseconds limit = key_source.waits.back();
        require(limit == std::chrono::seconds{1} || limit == std::chrono::milliseconds{0},
                "a wait without its limit");
    };
    test::CheckedTerminal terminal(profile, columns, lines);
    terminal.every_line = false;
    terminal.on_fault = [](const std::string& fault) { require(false, fault.c_str()); };
    test::FakeProcesses processes;
    processes.builtin = true;
    AppFile app_file;
    Console console{TextScreen{}, terminal, key_source, processes};
    console.open_files = &app_file;
    console.console_is_terminal = (data[0] & 0x80) != 0;

    const Ending ending = run_to_ending(console, app_file);
    require(ending.kind != EndingKind::fatal || ending.error.number == 62,
            "a run-time error other than the end of the input");
    run_end_sequence(console, ending, std::chrono::milliseconds{0});
    terminal.release();
    require(console.screen.cursor_row >= 1 && console.screen.cursor_row <= 25 &&
                console.screen.cursor_column >= 1 && console.screen.cursor_column <= 81,
            "the screen's cursor left the screen");
    require_app_file_whole();
    require(::fchdir(callers_directory) == 0, "the caller's directory is gone");
    return 0;
}
