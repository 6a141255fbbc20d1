// MIRL_APP.TXT, the one file the program writes: its 17 lines made from the
// answers, and the object that owns the file from its creation to its close.
#pragma once

#include "appfile/application_answers.hpp"
#include "platform/system/files.hpp"
#include "platform/system/run_time_error.hpp"

#include <string>

namespace mirl {

inline constexpr char app_file_name[] = "MIRL_APP.TXT";
// Where the application that MIRL_APP.TXT held at the start is kept.
inline constexpr char backup_file_name[] = "MIRL_APP.BAK";

// The 17 lines as the bytes that go into the file. Every line, the last one
// included, ends in CR LF; every answer byte is written as stored.
std::string app_file_content(const ApplicationAnswers& answers);

// Owns the one open file from create_app_file to its close.
class AppFile : public platform::OpenFiles {
  public:
    AppFile() = default;
    ~AppFile() override;
    AppFile(const AppFile&) = delete;
    AppFile& operator=(const AppFile&) = delete;

    // Creates MIRL_APP.TXT in the current directory, or empties it, and
    // keeps it open for writing. The first time, a regular file that holds
    // bytes is first copied to MIRL_APP.BAK, so that an earlier application
    // outlives an ending before the new one is written. Run-time error on
    // failure, after which MIRL_APP.TXT still shows the bytes it held.
    void create_app_file();
    // Writes the 17 lines and closes the file. Run-time error on failure.
    void write_app_file(const ApplicationAnswers& answers);
    void close_open_files() override;

    // The user has accepted the application written last: it stays.
    void accept_application() { accepted_ = true; }
    // MIRL_APP.BAK holds the file found at the start, and no application
    // has been accepted since to take its place.
    bool earlier_application_in_backup() const { return backup_made_ && !accepted_; }

  private:
    // Closes the file if it is open; a failure names the operation called at `call`.
    void close_file(platform::CallSite call);

    platform::WriteOnlyFile file_;
    bool first_create_ = true;
    bool backup_made_ = false;
    bool accepted_ = false;
};

} // namespace mirl
