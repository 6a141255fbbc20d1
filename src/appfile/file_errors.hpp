// The operating system's error codes (errno) as the run-time errors that the
// application file reports.
#pragma once

namespace mirl {

inline constexpr int disk_full_error = 61;

// A failure of creating or emptying the file.
int create_error_number(int os_error);
// A failure of writing, syncing or closing the file.
int write_error_number(int os_error);

} // namespace mirl
