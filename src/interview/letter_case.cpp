/*
 * Folds ASCII letters by their distance from the start of the alphabet, working on a by-value copy
 * that is then returned.
 */
#include "interview/letter_case.hpp"

namespace mirl {

std::string upper_cased(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

std::string lower_cased(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace mirl
