/*
 * Checks how cloud records turn into the series models: a header read into plain fields, a tree of
 * tabs, and list entries that stay wrapped around their JSON. The tab tests rest on one ownership
 * rule: a parent holds its children strongly while a child only watches its parent, so letting go
 * of the root frees whatever nobody else holds. The records are built in place, and no store,
 * cloud or widget takes part.
 */
#include <gtest/gtest.h>

#include "pelk_video_paly/biz/episode/cloud_episode_file_info.h"
#include "pelk_video_paly/biz/series/model/cloud_video_series_tab.h"
#include "pelk_video_paly/biz/series/model/cloud_video_tab_series_video.h"
#include "pelk_video_paly/biz/series/model/series_info.h"

namespace pelk {
namespace {

using toolkit::Json;

TEST(SeriesInfoTest, ReadsHeaderAndCopiesNameAndCountForDisplay) {
    // One key can fill two fields: series_name goes to seriesName and title, and file_num to
    // fileNum and count, so each pair is checked against the same value.
    const auto info = SeriesInfo::fromJson({{"series_id", "s1"},
                                            {"series_name", "剧集"},
                                            {"source", "qq"},
                                            {"file_num", 24},
                                            {"play_progress", "看到第3集"},
                                            {"update_progress", "更新至24集"},
                                            {"video_updated_at", 1700000000000},
                                            {"series_name_hl", {{"k", "v"}}},
                                            {"dir_fid", "d1"},
                                            {"series_cover_url", "http://c"}});
    EXPECT_EQ(info.seriesId, "s1");
    EXPECT_EQ(info.seriesName, "剧集");
    EXPECT_EQ(info.title, "剧集");
    EXPECT_EQ(info.source, "qq");
    EXPECT_EQ(info.fileNum, 24);
    EXPECT_EQ(info.count, 24);
    EXPECT_EQ(info.playProgress, "看到第3集");
    EXPECT_EQ(info.updateProgress, "更新至24集");
    // This value does not fit in 32 bits, so a narrower field would fail here.
    EXPECT_EQ(info.videoUpdatedAt, 1700000000000);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(info.seriesNameHl, (Json{{"k", "v"}}));
    EXPECT_EQ(info.dirFid, "d1");
    EXPECT_EQ(info.seriesCoverUrl, "http://c");
}

TEST(SeriesInfoTest, MissingKeysReadAsDefaults) {
    EXPECT_EQ(SeriesInfo::fromJson(Json::object()), SeriesInfo{});
    // A null record has to read like an empty object, so a caller need not test for it first.
    EXPECT_EQ(SeriesInfo::fromJson(nullptr), SeriesInfo{});
}

TEST(CloudVideoSeriesTabTest, ReadsTreeAndLinksChildrenToParents) {
    const Json raw = {{"tab_id", "t1"},
                      {"fids", {"d1", "d2"}},
                      {"selected", true},
                      {"name", "第一季"},
                      {"level", 1},
                      {"has_sub_tabs", true},
                      {"min_lshot_at", 5},
                      {"max_lshot_at", 9},
                      {"sub_tabs", {{{"tab_id", "t2"}, {"level", 2}, {"sub_tabs", {{{"tab_id", "t3"}}}}}}}};
    const auto tab = CloudVideoSeriesTab::fromJson(raw);
    EXPECT_EQ(tab->tabId, "t1");
    EXPECT_EQ(tab->fids, (std::vector<std::string>{"d1", "d2"}));
    EXPECT_TRUE(tab->selected);
    EXPECT_EQ(tab->name, "第一季");
    EXPECT_EQ(tab->level, 1);
    EXPECT_TRUE(tab->hasSubTabs);
    EXPECT_EQ(tab->minlShotAt, 5);
    EXPECT_EQ(tab->maxlShotAt, 9);
    // The record keeps everything but the children, which are the tabs below.
    auto own = raw;
    own.erase("sub_tabs");
    EXPECT_EQ(tab->json, own);
    EXPECT_TRUE(tab->videos.empty());
    EXPECT_FALSE(tab->isLoading);
    // A root has no parent, and an empty weak pointer counts as expired.
    EXPECT_TRUE(tab->parentTab.expired());

    ASSERT_EQ(tab->subTabs.size(), 1u);
    const auto& child = tab->subTabs[0];
    EXPECT_EQ(child->tabId, "t2");
    // Locking gives back the same object as tab, not a tab with equal contents.
    EXPECT_EQ(child->parentTab.lock(), tab);
    EXPECT_EQ(child->json, (Json{{"tab_id", "t2"}, {"level", 2}}));
    ASSERT_EQ(child->subTabs.size(), 1u);
    EXPECT_EQ(child->subTabs[0]->parentTab.lock(), child);
    EXPECT_EQ(child->subTabs[0]->json, (Json{{"tab_id", "t3"}}));
}

TEST(CloudVideoSeriesTabTest, ChildrenKeepTheirListOrder) {
    // Both levels hold siblings, a and b above, a1 and a2 below, so a walk that reversed or mixed
    // the lists would show up at either depth.
    const auto tab = CloudVideoSeriesTab::fromJson(
        {{"sub_tabs",
          {{{"tab_id", "a"}, {"sub_tabs", {{{"tab_id", "a1"}}, {{"tab_id", "a2"}}}}}, {{"tab_id", "b"}}}}});
    ASSERT_EQ(tab->subTabs.size(), 2u);
    EXPECT_EQ(tab->subTabs[0]->tabId, "a");
    EXPECT_EQ(tab->subTabs[1]->tabId, "b");
    ASSERT_EQ(tab->subTabs[0]->subTabs.size(), 2u);
    EXPECT_EQ(tab->subTabs[0]->subTabs[0]->tabId, "a1");
    EXPECT_EQ(tab->subTabs[0]->subTabs[1]->tabId, "a2");
    EXPECT_TRUE(tab->subTabs[1]->subTabs.empty());
}

// A chain of tabs, each the only child of the one before, "t0" at the top.
Json tabChain(int depth) {
    // Building starts at the leaf, because each parent takes its finished child. For depth 4 the
    // node is t3 first, then gets wrapped by t2, t1 and t0. The depth must be at least 1.
    Json node = {{"tab_id", "t" + std::to_string(depth - 1)}};
    for (int i = depth - 2; i >= 0; --i) {
        Json parent = {{"tab_id", "t" + std::to_string(i)}, {"has_sub_tabs", true}};
        parent["sub_tabs"] = Json::array();
        // Moving the node keeps the cost level by level. A copy would duplicate the whole subtree
        // built so far for each new parent.
        parent["sub_tabs"].push_back(std::move(node));
        node = std::move(parent);
    }
    return node;
}

TEST(CloudVideoSeriesTabTest, DeepTreeExistsOnceAndIsFreedWhole) {
    constexpr int kDepth = 2000;
    // Watches the leaf without owning it, so the last check measures only what the tree itself
    // keeps alive.
    std::weak_ptr<CloudVideoSeriesTab> leafWatch;
    {
        const auto root = CloudVideoSeriesTab::fromJson(tabChain(kDepth));
        SeriesTabPtr tab = root;
        // Takes kDepth - 1 steps, 1999 here, and so stops on the leaf t1999, which has no child to
        // step to.
        for (int i = 0; i + 1 < kDepth; ++i) {
            ASSERT_EQ(tab->tabId, "t" + std::to_string(i));
            // A record that kept its children would hold the whole subtree again.
            ASSERT_FALSE(tab->json.contains("sub_tabs")) << i;
            ASSERT_EQ(tab->subTabs.size(), 1u) << i;
            const auto child = tab->subTabs[0];
            ASSERT_EQ(child->parentTab.lock(), tab) << i;
            tab = child;
        }
        EXPECT_EQ(tab->tabId, "t" + std::to_string(kDepth - 1));
        EXPECT_TRUE(tab->subTabs.empty());

        // Climbing back from the leaf reaches the very tabs the walk down went through.
        int steps = 0;
        auto up = tab;
        while (auto parent = up->parentTab.lock()) {
            up = parent;
            ++steps;
        }
        EXPECT_EQ(up, root);
        EXPECT_EQ(steps, kDepth - 1);
        // The watch is set just before root, tab and up leave scope. If children owned their
        // parents, the cycle would keep the leaf alive after the block.
        leafWatch = tab;
    }
    EXPECT_TRUE(leafWatch.expired());
}

TEST(CloudVideoSeriesTabTest, SubtreeStillHeldSurvivesItsRoot) {
    SeriesTabPtr middle;
    std::weak_ptr<CloudVideoSeriesTab> rootWatch;
    {
        const auto root = CloudVideoSeriesTab::fromJson(tabChain(4));
        rootWatch = root;
        // In the chain t0 to t3 this holds t1, so only t0 may go when the block ends, and t2 and
        // t3 must stay reachable through t1.
        middle = root->subTabs[0];
    }
    EXPECT_TRUE(rootWatch.expired());
    EXPECT_TRUE(middle->parentTab.expired());
    ASSERT_EQ(middle->subTabs.size(), 1u);
    ASSERT_EQ(middle->subTabs[0]->subTabs.size(), 1u);
    EXPECT_EQ(middle->subTabs[0]->subTabs[0]->tabId, "t3");
}

TEST(CloudVideoSeriesTabTest, TreeIsFreedWhenNoOneHoldsTheRoot) {
    std::weak_ptr<CloudVideoSeriesTab> child;
    {
        const auto tab = CloudVideoSeriesTab::fromJson({{"sub_tabs", {{{"tab_id", "t2"}}}}});
        // Assigning to a weak pointer adds no owner, so the child lives only as long as the tab's
        // list does.
        child = tab->subTabs[0];
    }
    EXPECT_TRUE(child.expired());
}

TEST(CloudVideoSeriesTabTest, LevelIsNoneUnlessAWholeNumber) {
    // A numeric string is not parsed and a fraction is not rounded; both leave the level empty, as
    // null does.
    for (const Json& level : {Json(nullptr), Json("2"), Json(2.5)}) {
        SCOPED_TRACE(level.dump());
        EXPECT_FALSE(CloudVideoSeriesTab::fromJson({{"level", level}})->level);
    }
}

TEST(CloudVideoTabSeriesVideoTest, ReadsFromTheRecordOnDemand) {
    CloudVideoTabSeriesVideo v{{{"fid", "f1"}, {"file_name", "E01.mp4"}}};
    EXPECT_EQ(v.fid(), "f1");
    EXPECT_EQ(v.fileName(), "E01.mp4");
    // The record is changed behind the getter's back. A name copied at construction would still
    // read E01.mp4 below.
    v.rawJson["file_name"] = "E01 renamed.mp4";
    EXPECT_EQ(v.fileName(), "E01 renamed.mp4");
}

TEST(CloudVideoTabSeriesVideoTest, EmptyRecordIsAValidEntryWithoutFile) {
    const CloudVideoTabSeriesVideo none;
    EXPECT_EQ(none.fid(), "");
    EXPECT_EQ(none.fileName(), "");
    // A numeric fid is read as text, unlike the level of a tab, which takes no other type.
    EXPECT_EQ((CloudVideoTabSeriesVideo{Json{{"fid", 7}}}.fid()), "7");
}

TEST(CloudVideoTabSeriesVideoTest, EntriesAreEqualByFile) {
    const CloudVideoTabSeriesVideo a{{{"fid", "f1"}, {"duration", 10}}};
    // Only the duration differs from a, which shows that the rest of the record has no part in
    // equality.
    const CloudVideoTabSeriesVideo b{{{"fid", "f1"}, {"duration", 20}}};
    const CloudVideoTabSeriesVideo c{{{"fid", "f2"}}};
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(CloudVideoTabSeriesVideoTest, FolderEntryIsWrappedWithItsWholeRecord) {
    const Json raw = {{"fid", "f1"}, {"file_name", "E01.mp4"}, {"duration", 95}};
    const auto entry = toSeriesVideo(CloudEpisodeFileInfo::fromJson(raw));
    ASSERT_TRUE(entry);
    // The duration must come through too, although the folder entry was parsed into its own type
    // on the way.
    EXPECT_EQ(entry->rawJson, raw);
    EXPECT_EQ(entry->fid(), "f1");
}

}  // namespace
}  // namespace pelk
