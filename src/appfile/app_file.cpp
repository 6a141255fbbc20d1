#include "appfile/app_file.hpp"

namespace mirl {

AppFile::~AppFile() = default;

void AppFile::create_app_file() {}

void AppFile::write_app_file(const ApplicationAnswers&) {}

void AppFile::close_open_files() {}

} // namespace mirl
