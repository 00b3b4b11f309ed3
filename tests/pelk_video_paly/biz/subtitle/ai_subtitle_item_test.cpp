/*
 * Checks the building blocks of the AI subtitle feature without a server or a player: the item and
 * its track id, its history record, its poll timer, the service's offer, the error codes and the
 * shared data with its derived labels. The items are built directly or from JSON, and the timer is
 * driven by the test clock. Several cases fix how incomplete input is read, since records and
 * answers come from outside the program.
 */
#include "pelk_video_paly/biz/subtitle/ai_subtitle_item.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/biz/subtitle/ai_subtitle_api.h"
#include "pelk_video_paly/biz/subtitle/ai_subtitle_data.h"
#include "pelk_video_paly/biz/subtitle/subtitle_api_err_code.h"
#include "tests/support/test_env.h"
#include "toolkit/core/errors.h"

namespace pelk {
namespace {

using toolkit::Json;

// The title is the label of the target language, so en to cn is titled 中文, and an unknown code
// leaves it empty. An item is a translation when source and target differ. A new one has index -1,
// as it is not yet among the tracks.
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
    // Once the flag is set, the id carries it even when it is false: en-cn-false differs from the
    // plain en-cn of an item whose flag was never set.
    item.setEnableBilingual(true);
    EXPECT_EQ(item.subtitleInfo->uniqueId(), "en-cn-true");
    item.setEnableBilingual(false);
    EXPECT_EQ(item.subtitleInfo->uniqueId(), "en-cn-false");
}

// Fields of a wrong type or absent fall back instead of throwing: the status "x" becomes 0 and
// missing strings become empty. The number 1 counts as a true flag.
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

// Both 0 and 200 count as success. The languages arrive as one comma-separated string, a missing
// translation list reads as empty, and a missing user_right reads as "svip".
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
    // The code is the strict field: a string in its place throws rather than being taken as a
    // number.
    EXPECT_THROW(AISubtitleCheckResp::fromJson({{"code", "0"}}), toolkit::TypeError);
}

TEST(AISubtitleItemTest, LabelsAndHistoryRecord) {
    EXPECT_EQ(AISubtitleItem("en", "cn").entryDisplayName(), "英文 > 中文");
    EXPECT_EQ(AISubtitleItem("cn", "cn").entryDisplayName(), "中文");
    // One unknown language is enough to empty the whole label, even though cn has one.
    EXPECT_EQ(AISubtitleItem("xx", "cn").entryDisplayName(), "");
    EXPECT_EQ(AISubtitleItem("xx", "xx").entryDisplayName(), "");
    AISubtitleItem item("en", "cn");
    item.taskId = "t1";
    item.fid = "f1";
    item.status = 2;
    item.enableAutoUse = false;
    EXPECT_EQ(item.toJSON().dump(),
              R"({"sourceLang":"en","lang":"cn","taskId":"t1","fid":"f1","status":2,"enableAutoUse":false})");
    // Reading a record back and writing it again must give the same record, or the history would
    // change each time it is loaded and saved.
    EXPECT_EQ(AISubtitleItem::fromLocalJSON(item.toJSON())->toJSON(), item.toJSON());
}

TEST(AISubtitleItemTest, ADiscardedItemStopsPolling) {
    AISubtitleItem item("cn", "cn");
    int polls = 0;
    item.startPoll(3000, [&] { ++polls; });
    EXPECT_TRUE(item.isPolling());
    // The epoch changes with discard(), so work that noted the earlier number can tell that its
    // poll was given up.
    const auto epoch = item.pollEpoch();
    item.discard();
    EXPECT_FALSE(item.isPolling());
    EXPECT_NE(item.pollEpoch(), epoch);
    // Well past the 3000 ms gap, so a timer that survived the discard would have counted.
    testenv::clock().advance(5000);
    EXPECT_EQ(polls, 0);
    item.startPoll(1000, [&] { ++polls; });
    testenv::clock().advance(1000);
    EXPECT_EQ(polls, 1);
    EXPECT_FALSE(item.isPolling()) << "a poll that fired is over";
}

// Only numeric codes are recognised: 100000 asks for payment, while the string "100000", null and
// unlisted numbers all end as unknow without payment.
TEST(SubtitleAPIErrCodeHandleTest, PaymentCodes) {
    const std::tuple<Json, AISutitleErrType, bool> cases[] = {
        {95009, AISutitleErrType::noCloudSpace, true},   {100000, AISutitleErrType::noAISubtitleRight, true},
        {100001, AISutitleErrType::noExportRight, true}, {100006, AISutitleErrType::noSubtitleFile, false},
        {42, AISutitleErrType::unknow, false},           {"100000", AISutitleErrType::unknow, false},
        {nullptr, AISutitleErrType::unknow, false},
    };
    for (const auto& [code, type, pay] : cases) {
        SCOPED_TRACE(code.dump());
        EXPECT_EQ(SubtitleAPIErrCodeHandle(code).errType(), type);
        EXPECT_EQ(SubtitleAPIErrCodeHandle(code).shouldPay(), pay);
    }
}

TEST(AISubtitleDataTest, DerivedValuesAndTheRowLabel) {
    AISubtitleData data;
    data.serverDefaultLang = "en";
    data.supportTranslate = {"cn", "en", "ja"};
    EXPECT_EQ(data.curDefaultLang(), "en");
    // The current default is left out of the translation targets, so en disappears from cn, en,
    // ja.
    EXPECT_EQ(data.currentTransList(), (std::vector<std::string>{"cn", "ja"}));
    data.historyDefaultLang = "ja";
    EXPECT_EQ(data.curDefaultLang(), "ja");
    auto plain = std::make_shared<AISubtitleItem>("cn", "cn");
    auto trans = std::make_shared<AISubtitleItem>("cn", "en");
    // The chosen default item outranks the history's language, which in turn outranks the
    // service's proposal: en, then ja, then cn.
    data.defaultItem = plain;
    EXPECT_EQ(data.curDefaultLang(), "cn");
    EXPECT_EQ(data.displayLabel(3), "") << "nothing chosen";

    plain->subtitleInfo->index = 3;
    trans->subtitleInfo->index = 4;
    trans->status = 3;
    // Only the named fields are replaced; defaultItem carries over from data, which is why index 3
    // still finds the plain item's label.
    const auto chosen = data.copyWith({.lastSelect = trans, .transItem = trans});
    EXPECT_FALSE(data.lastSelect) << "a copy leaves the original alone";
    EXPECT_EQ(chosen->displayLabel(4), "中文 > 英文");
    EXPECT_EQ(chosen->displayLabel(3), "中文");
    EXPECT_EQ(chosen->displayLabel(7), "");
    // The copy shares the item, so this change shows through chosen. While the choice generates,
    // the plain track at index 3 is labelled with it, but index 1, which belongs to neither item,
    // stays empty.
    trans->status = 1;
    EXPECT_EQ(chosen->displayLabel(3), "中文 > 英文") << "a generating choice names itself";
    EXPECT_EQ(chosen->displayLabel(1), "");
    chosen->resetLastSelect();
    EXPECT_EQ(chosen->displayLabel(4), "");
    EXPECT_FALSE(data.isFreeLimit());
}

}  // namespace
}  // namespace pelk
