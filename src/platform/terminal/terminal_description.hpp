// What the system's terminal database (terminfo) says about a terminal
// type: the capabilities the profile is chosen from.
#pragma once

#include <optional>
#include <string>

namespace mirl::platform {

struct TerminalDescription {
    int colours = 0;                       // "colors"; 0 when the entry names none
    bool direct_colour = false;            // "RGB" or "Tc": 24-bit colour through SGR 38;2
    bool background_colour_erase = false;  // "bce"
    bool repeat = false;                   // "rep": REP repeats the glyph just sent
    bool cursor_shapes = false;            // "Ss": sets the cursor's shape through DECSCUSR
    int columns = 0;                       // "cols", the size when the terminal tells none
    int lines = 0;                         // "lines"
    bool erase_characters = false;         // "ech": ECH erases cells from the cursor
    bool insert_delete_characters = false; // "ich" and "dch": ICH and DCH move cells sideways
};

// The entry for `term`; nullopt when the database has none. Prints nothing
// and never ends the program, whatever the name. The only function that sees
// the terminfo library, whose header defines macros with ordinary names
// (lines, columns, bell, ...).
std::optional<TerminalDescription> read_terminal_description(const std::string& term);

} // namespace mirl::platform
