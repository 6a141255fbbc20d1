// A fresh empty directory for one test, removed with everything in it.
#pragma once

#include <filesystem>
#include <string>

namespace mirl::e2e {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // The contents of a file in the directory ("" when it is missing).
    std::string read(const std::string& name) const;
    // Writes a shell script of `body` into the directory, runnable by its
    // owner, and returns its path: a small interpreter for a test.
    std::string write_script(const std::string& name, const std::string& body) const;

  private:
    std::filesystem::path path_;
};

} // namespace mirl::e2e
