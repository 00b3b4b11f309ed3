/*
 * Checks that the document panel's menu offers the same four formats whether export is free or
 * charged, with the remote switch changing only the isFree flag. Each menu test installs its own
 * fake config and then builds the model. A last test runs the reset thunk against the global store
 * and expects the initial slice back.
 */
#include "pelk_video_paly/biz/document/doc_panel_view_model.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/biz/document/doc_thunks.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/remote_config.h"
#include "tests/support/wait_for.h"

namespace pelk {
namespace doc_panel_view_model_test {

class FixedRemoteConfig : public RemoteConfig {
public:
    // The value is kept as raw JSON so that a test can pass a null switch as well as a boolean.
    explicit FixedRemoteConfig(toolkit::Json exportFree) : m_exportFree(std::move(exportFree)) {}
    toolkit::Json getValue(const std::string& key) const override {
        return key == "cloud_video_document_export_free" ? m_exportFree : toolkit::Json();
    }

private:
    toolkit::Json m_exportFree;
};

void expectTheMenuWith(const toolkit::Json& exportSwitch, bool isFree) {
    setRemoteConfig(std::make_shared<FixedRemoteConfig>(exportSwitch));
    const auto model = DocPanelViewModel::make();
    std::vector<std::string> shown;
    std::vector<std::string> stats;
    for (const auto& option : model.supportOptions) {
        shown.push_back(option.showName());
        stats.push_back(option.statName());
        EXPECT_EQ(option.isFree, isFree);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"pdf", "word", "字幕", "txt"}));
    EXPECT_EQ(stats, (std::vector<std::string>{"pdf", "word", "srt", "txt"}));
    // Position 2 is the one entry whose shown name and reported name differ, so its type is
    // checked as well.
    EXPECT_EQ(model.supportOptions[2].type, ExportType::srt);
}

TEST(DocPanelViewModelTest, TheMenuListsEveryFormatWhenExportIsFree) {
    expectTheMenuWith(true, true);
}

TEST(DocPanelViewModelTest, TheMenuListsEveryFormatWhenExportIsCharged) {
    // A null switch counts as charged, and null is also what the fake returns for other keys.
    expectTheMenuWith(nullptr, false);
}

TEST(DocPanelViewModelTest, AnyTwoMenusAreEqual) {
    const DocPanelViewModel empty;
    EXPECT_EQ(DocPanelViewModel::make(), empty);
    // Equal models must hash alike, so the hash is a constant too.
    EXPECT_EQ(empty.hash(), 0u);
}

TEST(DocStateResetTest, ResettingForAnotherVideoEmptiesTheSlice) {
    testenv::waitFor(resetVideoDocState());
    EXPECT_EQ(store().state().doc, DocState::initialState());
}

}  // namespace doc_panel_view_model_test
}  // namespace pelk
