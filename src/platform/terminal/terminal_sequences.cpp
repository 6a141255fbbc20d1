#include "platform/terminal/terminal_sequences.hpp"

namespace mirl::platform::sequence {

namespace {

void append_number(std::string& out, int number) {
    char text[10];
    int size = 0;
    do {
        text[size++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    while (size > 0) {
        out += text[--size];
    }
}

} // namespace

void append_region(std::string& out, int top, int bottom) {
    out += "\x1b[";
    append_number(out, top);
    out += ';';
    append_number(out, bottom);
    out += 'r';
}

} // namespace mirl::platform::sequence
