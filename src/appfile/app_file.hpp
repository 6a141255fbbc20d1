// MIRL_APP.TXT: the one file the program writes.
#pragma once

#include "appfile/application_answers.hpp"
#include "appfile/write_only_file.hpp"
#include "console/console.hpp"
#include "console/run_time_error.hpp"

namespace mirl {

inline constexpr char app_file_name[] = "MIRL_APP.TXT";

// Owns the one open file from create_app_file to its close.
class AppFile : public OpenFiles {
  public:
    AppFile() = default;
    ~AppFile() override;
    AppFile(const AppFile&) = delete;
    AppFile& operator=(const AppFile&) = delete;

    // Creates MIRL_APP.TXT in the current directory, or empties it, and
    // keeps it open for writing. Run-time error on failure.
    void create_app_file();
    // Writes the 17 lines and closes the file. Run-time error on failure.
    void write_app_file(const ApplicationAnswers& answers);
    void close_open_files() override;

  private:
    // Closes the file if it is open; a failure names the operation called at `call`.
    void close_file(CallSite call);

    WriteOnlyFile file_;
};

} // namespace mirl
