// The 17 lines of MIRL_APP.TXT as the bytes that go into the file.
#pragma once

#include "appfile/application_answers.hpp"

#include <string>

namespace mirl {

// Every line, the last one included, ends in CR LF; every answer byte is
// written as stored.
std::string app_file_content(const ApplicationAnswers& answers);

} // namespace mirl
