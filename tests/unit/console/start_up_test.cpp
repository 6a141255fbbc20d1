/*
 * Compares the report for the message "Out of memory" with the constant
 * start_up_out_of_memory_report.
 */
#include "console/start_up.hpp"

#include <gtest/gtest.h>

namespace mirl {
namespace {

TEST(StartUp, TheOutOfMemoryReportMadeWithoutMemoryIsTheStartUpFailuresReport) {
    EXPECT_EQ(start_up_failure_report("Out of memory"), start_up_out_of_memory_report);
}

} // namespace
} // namespace mirl
