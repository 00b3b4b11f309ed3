/*
 * Checks how a statistic is turned into a shell message by reporting it and reading what the fake
 * shell received. Each statistic selects the event name, arg1 and the c and d values, and common
 * parameters are merged with the caller's arguments. The messages are answered at the end of each
 * check.
 */
#include "pelk_video_paly/stat/stat_service.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/stat/player_stat.h"
#include "tests/pelk_video_paly/support/fake_shell.h"

using toolkit::Json;

TEST(StatService, BizArgsOverrideCommonParametersButNeverCAndD) {
    testenv::FakeShell shell;
    // The caller's b_type of 9 replaces the common 3, and fid is added, but c and d keep the
    // values that belong to the statistic.
    pelk::videoStat().report(pelk::PlayerStat::clickShare,
                             Json{{"b_type", 9}, {"fid", "f1"}, {"c", "ignored"}, {"d", "ignored"}});
    const auto sent = shell.requests("fact.click");
    ASSERT_EQ(sent.size(), 1u);
    const Json expected = {{"arg1", "share"},
                           {"data",
                            {{"b_type", 9},
                             {"b_stype", 301},
                             {"b_module", 8},
                             {"fid", "f1"},
                             {"c", "function"},
                             {"d", "share"}}}};
    EXPECT_EQ(sent[0]["data"].dump(), expected.dump());
    shell.answerAll();
}

TEST(StatService, EachKindGoesToItsShellEvent) {
    struct Case {
        pelk::Stat stat;
        std::string event;
        Json expected;
    };
    const Json common = {{"b_type", 3}, {"b_stype", 301}, {"b_module", 8}};
    auto data = [&](const char* c, const char* d) {
        Json j = common;
        j["c"] = c;
        j["d"] = d;
        return j;
    };
    const std::vector<Case> cases = {
        {pelk::PlayerStat::hdrCustom, "fact.others",
         Json{{"eventId", "19999"}, {"arg1", "function_hdr"}, {"data", data("function", "hdr")}}},
        {pelk::PlayerStat::hdrTipsExposure, "fact.exposure",
         Json{{"arg1", "hdr_intro_bubble"}, {"data", data("hdr", "intro_bubble")}}},
        {pelk::PlayerStat::clickDown, "fact.click",
         Json{{"arg1", "download"}, {"data", data("function", "download")}}},
    };
    for (const auto& c : cases) {
        // A new shell for each case keeps the message count at one, so a statistic that also went
        // out under a second event would fail.
        testenv::FakeShell shell;
        pelk::videoStat().report(c.stat);
        const auto sent = shell.requests(c.event);
        ASSERT_EQ(sent.size(), 1u) << c.event;
        EXPECT_EQ(sent[0]["data"].dump(), c.expected.dump());
        EXPECT_EQ(shell.sent().size(), 1u);
        shell.answerAll();
    }
}
