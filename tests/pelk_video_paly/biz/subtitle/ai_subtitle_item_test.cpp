#include "pelk_video_paly/biz/subtitle/ai_subtitle_item.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/biz/subtitle/ai_subtitle_api.h"
#include "toolkit/core/errors.h"

namespace pelk {
namespace {

using toolkit::Json;

TEST(AISubtitleItemTest, ATrackNamedByItsLanguagePair) {
    struct Case {
        std::string source, target;
        std::optional<std::string> title;
        bool translate;
    };
    const Case cases[] = {
        {"en", "cn", "中文", true},
        {"cn", "cn", "中文", false},
        {"cn_cantonese", "cn_cantonese", "粤语", false},
        {"xx", "xx", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source + ">" + c.target);
        AISubtitleItem item(c.source, c.target);
        EXPECT_EQ(item.subtitleInfo->type, SubtitleType::ai);
        EXPECT_EQ(item.subtitleInfo->index, -1);
        EXPECT_EQ(item.subtitleInfo->title, c.title);
        EXPECT_EQ(item.subtitleInfo->uniqueId(), c.source + "-" + c.target);
        EXPECT_EQ(item.isTranslate, c.translate);
        EXPECT_EQ(item.status, 0);
        EXPECT_TRUE(item.enableAutoUse);
    }
}

// The engine must tell the bilingual text of a translation from the single one.
TEST(AISubtitleItemTest, TheBilingualFlagChangesTheTracksId) {
    AISubtitleItem item("en", "cn");
    item.setEnableBilingual(true);
    EXPECT_EQ(item.subtitleInfo->uniqueId(), "en-cn-true");
    item.setEnableBilingual(false);
    EXPECT_EQ(item.subtitleInfo->uniqueId(), "en-cn-false");
}

TEST(AISubtitleItemTest, AHistoryRecordIsReadLeniently) {
    auto item = AISubtitleItem::fromLocalJSON({{"sourceLang", "en"},
                                               {"lang", "cn"},
                                               {"taskId", "t1"},
                                               {"fid", "f1"},
                                               {"status", 2},
                                               {"enableAutoUse", 1}});
    EXPECT_EQ(item->subtitleInfo->uniqueId(), "en-cn");
    EXPECT_EQ(item->taskId, "t1");
    EXPECT_EQ(item->fid, "f1");
    EXPECT_EQ(item->status, 2);
    EXPECT_TRUE(item->enableAutoUse);

    auto bare = AISubtitleItem::fromLocalJSON({{"status", "x"}});
    EXPECT_EQ(bare->sourceLang, "");
    EXPECT_EQ(bare->fid, "");
    EXPECT_EQ(bare->status, 0);
    EXPECT_FALSE(bare->enableAutoUse) << "a missing flag reads as off";
}

TEST(AISubtitleCheckRespTest, ReadsTheOffer) {
    const auto resp = AISubtitleCheckResp::fromJson(
        {{"code", 0},
         {"msg", "ok"},
         {"data", {{"default_lang", "en"}, {"support_langs", "cn,en,ja"}, {"user_right", "free_limit"}}}});
    EXPECT_TRUE(resp.isSuccess());
    EXPECT_EQ(resp.defaultLang, "en");
    EXPECT_EQ(resp.supportLangs, (std::vector<std::string>{"cn", "en", "ja"}));
    EXPECT_TRUE(resp.supportTranslate.empty());
    EXPECT_EQ(resp.userRight, "free_limit");

    const auto unknown = AISubtitleCheckResp::fromJson({{"code", 200}, {"data", {{"default_lang", "tlh"}}}});
    EXPECT_TRUE(unknown.isSuccess());
    EXPECT_FALSE(unknown.defaultLang) << "a language without a label is no proposal";
    EXPECT_EQ(unknown.userRight, "svip");
    EXPECT_FALSE(AISubtitleCheckResp::fromJson({{"code", 100000}}).isSuccess());
    EXPECT_THROW(AISubtitleCheckResp::fromJson({{"code", "0"}}), toolkit::TypeError);
}

}  // namespace
}  // namespace pelk
