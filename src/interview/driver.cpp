#include "interview/driver.hpp"

#include "console/endings.hpp"
#include "interview/header.hpp"

namespace mirl {

void run_interview(Console& console, AppFile& app_file) {
    app_file.create_app_file();
    reset_display(console);
    draw_header(console);
    console.sync();
    console.keys.read_key();
    end_program();
}

} // namespace mirl
