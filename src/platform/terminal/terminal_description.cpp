#include "platform/terminal/terminal_description.hpp"

namespace mirl::platform {

namespace {

// Named before term.h comes in: it defines `columns` and `lines` as macros.
TerminalDescription describe(int colours, bool direct_colour, bool background_colour_erase,
                             bool repeat, bool erase_characters, bool insert_delete_characters,
                             bool cursor_shapes, int width, int height) {
    TerminalDescription description;
    description.colours = colours;
    description.direct_colour = direct_colour;
    description.background_colour_erase = background_colour_erase;
    description.repeat = repeat;
    description.erase_characters = erase_characters;
    description.insert_delete_characters = insert_delete_characters;
    description.cursor_shapes = cursor_shapes;
    description.columns = width;
    description.lines = height;
    return description;
}

} // namespace

} // namespace mirl::platform

// The terminal database last: its header defines `columns` and `lines` as
// macros, among others.
#include <curses.h>
#include <term.h>

namespace mirl::platform {

namespace {

int number(const char* name) {
    const int value = tigetnum(name);
    return value > 0 ? value : 0;
}

bool flag(const char* name) {
    return tigetflag(name) > 0;
}

// tigetstr answers (char*)-1 for a name that is no string capability.
bool has_string(const char* name) {
    const char* value = tigetstr(name);
    return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

} // namespace

std::optional<TerminalDescription> read_terminal_description(const std::string& term) {
    // With an error slot given, setupterm reports an unknown name there
    // instead of printing and exiting. No descriptor: the sizes stay the
    // entry's own, not the window's.
    int error = 0;
    if (term.empty() || setupterm(term.c_str(), -1, &error) != OK) {
        return std::nullopt;
    }
    const TerminalDescription description =
        describe(number("colors"), flag("RGB") || flag("Tc"), flag("bce"), has_string("rep"),
                 has_string("ech"), has_string("ich") && has_string("dch"), has_string("Ss"),
                 number("cols"), number("lines"));
    del_curterm(cur_term);
    return description;
}

} // namespace mirl::platform
