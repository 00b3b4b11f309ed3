/*
 * Checks how memory figures are read from `top` output and how the reporter samples and sends
 * them. A sample runs vm_stat and then top through a replaceable command source, and ends in one
 * record, either a success with the figures or a failure with the raw output. The fixture supplies
 * canned output and a macOS platform, and the tests move the clock by hand. The last test alone
 * runs a real command.
 */
#include "pelk_video_paly/report/memory_report.h"

#include <gtest/gtest.h>

#include "high_available/performance.h"
#include "pelk_video_paly/report/memory_figures.h"
#include "tests/pelk_video_paly/support/custom_records.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/core/platform.h"

using pelk::MemoryReporter;

namespace {

TEST(MemoryFigures, ReadsMegabytesAndGigabytes) {
    struct Case {
        const char* figure;
        std::optional<double> mb;
    };
    // Only M and G are understood, with 1G as 1024M, so "1.5G" gives 1536. Text after the unit is
    // ignored, while another unit, a missing number or a missing unit gives no value instead of
    // zero.
    for (const auto& c : {Case{"15G", 15360}, Case{"512M", 512}, Case{"800K", std::nullopt},
                          Case{"1.5G", 1536}, Case{"150M+", 150}, Case{"2048M\nnext line", 2048},
                          Case{"", std::nullopt}, Case{"G", std::nullopt}, Case{"12", std::nullopt}}) {
        SCOPED_TRACE(c.figure);
        EXPECT_EQ(pelk::toMB(c.figure), c.mb);
    }
}

// The used and unused figures stand on either side of a bracketed part with figures of its own,
// which must not be taken for them. The process figure comes from the MEM column, with its "+"
// kept.
const char* const kTopWithCompressor =
    "Processes: 500 total\n"
    "PhysMem: 15G used (2048M wired, 512M compressor), 1024M unused.\n"
    "\n"
    "PID    COMMAND      %CPU TIME     #TH   #WQ  #PORT MEM    PURG   CMPRS\n"
    "4242   pelk_player  3.0  00:01.23 20    5    300   150M+  0B     0B\n"
    "\n";

TEST(MemoryFigures, ReadsTheMachineAndProcessFiguresOfTop) {
    const auto withCompressor = pelk::parsePhysMem(kTopWithCompressor);
    EXPECT_EQ(withCompressor.used, "15G");
    EXPECT_EQ(withCompressor.unused, "1024M");
    const auto plain = pelk::parsePhysMem("PhysMem: 8G used (1G wired), 200M unused.\n");
    EXPECT_EQ(plain.used, "8G");
    EXPECT_EQ(plain.unused, "200M");
    const auto none = pelk::parsePhysMem("Processes: 1\n");
    EXPECT_EQ(none.used, "");
    EXPECT_EQ(none.unused, "");
    EXPECT_EQ(pelk::processMemoryFigure(kTopWithCompressor), "150M+");
    EXPECT_EQ(pelk::processMemoryFigure("short line\n\n"), "");
}

// A sampler on macOS with sampling switched on, whose commands answer `top`.
class MemoryReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ha::Performance::instance().init({});
        toolkit::setPlatformForTesting(toolkit::Platform::macos);
        // The sources are, in order, the on switch, the interval in seconds and the command
        // runner. The shared reporter keeps them beyond one test, and the runner captures this
        // fixture, so each SetUp has to install its own.
        MemoryReporter::instance().setSources(
            {[] { return std::optional<bool>(true); }, [] { return std::optional<std::int64_t>(300); },
             [this](std::string program, std::vector<std::string>) -> toolkit::Task<std::string> {
                 commands.push_back(program);
                 return toolkit::ready(program == "top" ? topOutput : std::string("Pages free: 1"));
             }});
    }
    // The platform override is global; clearing it lets later tests see the real platform again.
    void TearDown() override { toolkit::setPlatformForTesting(std::nullopt); }

    std::vector<std::string> commands;
    // Read when the command runs, so a test may change it up to the moment it reports.
    std::string topOutput = kTopWithCompressor;
};

TEST_F(MemoryReporterTest, SamplesAtMostOncePerInterval) {
    testenv::CustomRecords collector;
    testenv::waitFor(pelk::reportMemoryInfo());
    testenv::clock().advance(120 * 1000);
    testenv::waitFor(pelk::reportMemoryInfo());
    // That makes 310 seconds since the first sample, past the interval of 300. The call at 120
    // seconds was still within it and ran nothing.
    testenv::clock().advance(190 * 1000);
    testenv::waitFor(pelk::reportMemoryInfo());
    EXPECT_EQ(commands, (std::vector<std::string>{"vm_stat", "top", "vm_stat", "top"}));

    ASSERT_EQ(collector.records.size(), 2u);
    const auto& record = collector.records[0];
    EXPECT_EQ(record.message, "采集内存信息成功");
    EXPECT_EQ(record.category, 109);
    EXPECT_TRUE(record.success);
    // The cost is the process figure as a number of megabytes, while dimension 0 keeps the text
    // "150M+".
    EXPECT_EQ(record.cost, 150.0);
    EXPECT_EQ(record.dimensions[0], "150M+");
    EXPECT_EQ(record.dimensions[1], 15360);
    // The process's share of the used memory in percent: 150 / 15360 is 0.98, sent as text with
    // two decimals.
    EXPECT_EQ(record.dimensions[2], "0.98");
    EXPECT_EQ(record.dimensions[3], "1024M");
    EXPECT_EQ(record.data->at("b3"), R"(["15G","1024M","150M+"])");
}

TEST_F(MemoryReporterTest, AReportWithoutFiguresIsAFailureRecord) {
    testenv::CustomRecords collector;
    // This output has neither a PhysMem line nor a process row, so no figure can be read from it.
    topOutput = "Processes: 1\n";
    testenv::waitFor(pelk::reportMemoryInfo());
    ASSERT_EQ(collector.records.size(), 1u);
    EXPECT_EQ(collector.records[0].message, "采集内存信息失败");
    EXPECT_FALSE(collector.records[0].success);
    EXPECT_EQ(collector.records[0].data->at("b1"), "Processes: 1\n");
}

TEST_F(MemoryReporterTest, NothingRunsOffMacOSOrWhenSwitchedOff) {
    testenv::CustomRecords collector;
    for (auto platform : {toolkit::Platform::linux, toolkit::Platform::windows}) {
        toolkit::setPlatformForTesting(platform);
        testenv::waitFor(pelk::reportMemoryInfo());
    }
    toolkit::setPlatformForTesting(toolkit::Platform::macos);
    MemoryReporter off;
    // An absent switch value counts as off. The runner still notes its calls, so the empty command
    // list below proves that the check comes before any command.
    off.setSources({[] { return std::optional<bool>(); }, [] { return std::optional<std::int64_t>(); },
                    [this](std::string program, std::vector<std::string>) -> toolkit::Task<std::string> {
                        commands.push_back(program);
                        return toolkit::ready(std::string());
                    }});
    testenv::waitFor(off.reportMemoryInfo());
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(collector.records.empty());
}

TEST(RunProcess, AnswersTheOutputOrFailsWhenTheCommandCannotStart) {
    EXPECT_EQ(testenv::waitForIo(pelk::runProcess("/bin/echo", {"a b", "c"})), "a b c\n");
    EXPECT_THROW(testenv::waitForIo(pelk::runProcess("/nonexistent/command", {})), std::runtime_error);
}

}  // namespace
