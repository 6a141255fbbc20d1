// Upper- and lower-casing of answers, as the interview compares and stores them.
#pragma once

#include <string>

namespace mirl {

// Only a-z and A-Z change; every other byte stays.
std::string upper_cased(std::string text);
std::string lower_cased(std::string text);

} // namespace mirl
