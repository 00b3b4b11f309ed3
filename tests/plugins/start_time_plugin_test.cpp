/*
 * Checks how the process start time is worked out: the start ticks from a process's stat line, the
 * boot time from the btime line, and the plugin's final answer over its channel. The parsers run
 * on fixed text and give an empty optional when the value cannot be read; the plugin is tested on
 * the running test process itself.
 */
#include "plugins/start_time_plugin.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "tests/support/wait_for.h"
#include "toolkit/channels/method_channel.h"
#include "toolkit/json/json.h"

namespace {

TEST(StartTimePlugin, ReadsTheStartTicksAfterTheCommandName) {
    struct Case {
        const char* name;
        std::string line;
        std::optional<long long> expected;
    };
    // Begins right after the name's closing parenthesis, with 987654 as the 20th field from there.
    const std::string tail = " S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 987654 20 21\n";
    // A name may itself hold spaces and parentheses, so fields count from the last closing one: in
    // "(a) b (c))" the first would be too early.
    const std::vector<Case> cases = {
        {"plain", "42 (player)" + tail, 987654},
        {"spaces and parentheses in the name", "42 (a) b (c))" + tail, 987654},
        {"too short", "42 (player) S 1 2", std::nullopt},
        {"no command name", "42 player S", std::nullopt},
        {"not a number", "42 (p) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 x 20\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plugins::startTicksFromStat(c.line), c.expected);
    }
    EXPECT_EQ(plugins::bootTimeFromProcStat("cpu 1 2\nbtime 1700000000\nprocesses 5\n"), 1700000000);
    EXPECT_EQ(plugins::bootTimeFromProcStat("cpu 1 2\n"), std::nullopt);
}

TEST(StartTimePlugin, AnswersThisProcessStartInEpochMillisecondsAsText) {
    plugins::StartTimePlugin plugin;
    const toolkit::MethodChannel channel(plugins::StartTimePlugin::kChannel);
    const toolkit::Json answer = testenv::waitFor(channel.invokeMethod("getStartTime"));
    ASSERT_TRUE(answer.is_string());
    const long long start = std::stoll(answer.get<std::string>());
    // Real time on purpose: the process started before this test read the system clock.
    const long long now = QDateTime::currentMSecsSinceEpoch();
    // Allows a second of rounding in the computed start.
    EXPECT_LE(start, now + 1000);
    EXPECT_GT(start, now - 24LL * 3600 * 1000);
}

}  // namespace
