#include "pty_session.hpp"
#include "temp_dir.hpp"

#include <gtest/gtest.h>

namespace mirl::e2e {
namespace {

constexpr std::string_view title_bar =
    "MIRLList Application Generator                           Kestrel Loft sysop crew";

TEST(Header, TitleBarOnTheFirstLine) {
    TempDir dir;
    auto app = PtySession::start(
        {.binary = MIRLAPP_BINARY, .env = {{"COLORTERM", "truecolor"}}, .cwd = dir.str()});
    app.wait_for_text("MIRLList Application Generator");
    app.wait_quiet();
    EXPECT_EQ(app.row_text(1), title_bar);
}

} // namespace
} // namespace mirl::e2e
