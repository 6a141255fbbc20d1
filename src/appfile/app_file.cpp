#include "appfile/app_file.hpp"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace mirl {

using platform::call_site;
using platform::CallSite;
using platform::create_error_number;
using platform::disk_full_error;
using platform::raise_run_time_error;
using platform::write_error_number;

namespace {

// Phone, name and codes in fixed columns as long as the name has at most
// 34 characters; a longer name pushes the codes to the right.
std::string record_line(const ApplicationAnswers& answers) {
    std::string line = answers.phone + "   " + answers.board_name;
    if (answers.name_pad > 0) {
        line.append(static_cast<std::size_t>(answers.name_pad), ' ');
    }
    line += answers.system_code + "/" + answers.software_code + "  " + answers.hours_code +
            answers.uart_code + answers.modem_code + answers.lines_code;
    return line;
}

// "MIRL_APP.TXT in /home/sysop could not be created: Permission denied".
std::string file_context(std::string_view what, int os_error) {
    const std::string folder = platform::current_directory();
    std::string where = std::string(app_file_name);
    if (!folder.empty()) {
        where += " in " + folder;
    }
    return where + " could not be " + std::string(what) + ": " + std::strerror(os_error);
}

} // namespace

std::string app_file_content(const ApplicationAnswers& answers) {
    const std::string record = record_line(answers);
    const std::string sysop = "Sysop's Name:  " + answers.sysop_name;
    const std::array<std::string_view, 17> lines{
        "MIRLList Application",
        "",
        "Board Information",
        "=================",
        record,
        sysop,
        "",
        answers.system_note,
        answers.software_note,
        answers.hours_note,
        "",
        "Additional Comments:",
        answers.comment_1,
        answers.comment_2,
        answers.comment_3,
        answers.comment_4,
        answers.comment_5,
    };
    std::string content;
    for (const std::string_view line : lines) {
        content += line;
        content += "\r\n";
    }
    return content;
}

AppFile::~AppFile() = default;

[[gnu::noinline]] void AppFile::create_app_file() {
    const CallSite call = call_site(__builtin_return_address(0));
    close_file(call);
    // Opened before anything is copied: a file that may not be written ends
    // the program as it is, and an older backup stays.
    if (const int error = file_.open(app_file_name); error != 0) {
        raise_run_time_error(create_error_number(error), call, file_context("created", error));
    }
    // Only the file found at the start is kept: a further cycle's file held
    // the application just rejected, if the delete left it at all.
    if (first_create_) {
        first_create_ = false;
        const platform::BackupCopy copy = file_.keep_backup_copy(app_file_name, backup_file_name);
        backup_made_ = copy.made;
        if (copy.error != 0) {
            file_.close();
            const int number =
                copy.writing ? write_error_number(copy.error) : create_error_number(copy.error);
            raise_run_time_error(
                number, call, file_context("kept as " + std::string(backup_file_name), copy.error));
        }
    }
    if (const int error = file_.empty(); error != 0) {
        file_.close();
        raise_run_time_error(create_error_number(error), call, file_context("created", error));
    }
}

[[gnu::noinline]] void AppFile::write_app_file(const ApplicationAnswers& answers) {
    const CallSite call = call_site(__builtin_return_address(0));
    if (!file_.is_open()) {
        raise_run_time_error(write_error_number(EBADF), call);
    }
    int error = file_.write_all(app_file_content(answers));
    if (error == 0) {
        // The review shows the file right after this, and a medium that
        // fills up may say so only when the bytes reach it.
        error = file_.sync();
    }
    if (error != 0) {
        const int number = write_error_number(error);
        if (number == disk_full_error) {
            // Kept as far as it got; the end of the program leaves it alone.
            file_.close();
        }
        raise_run_time_error(number, call, file_context("written", error));
    }
    if (const int close_error = file_.close(); close_error != 0) {
        raise_run_time_error(write_error_number(close_error), call,
                             file_context("closed", close_error));
    }
}

[[gnu::noinline]] void AppFile::close_open_files() {
    close_file(call_site(__builtin_return_address(0)));
}

void AppFile::close_file(CallSite call) {
    if (!file_.is_open()) {
        return;
    }
    if (const int error = file_.close(); error != 0) {
        raise_run_time_error(write_error_number(error), call, file_context("closed", error));
    }
}

} // namespace mirl
