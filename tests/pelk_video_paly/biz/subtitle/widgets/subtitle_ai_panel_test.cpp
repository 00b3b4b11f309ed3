/*
 * Tests the AI level of the subtitle pop-up from single widgets up to the whole window. The row
 * and list tests build a widget from a hand-made state, click it and read what it reported to a
 * recording owner or a callback. The tag test goes through the store alone. The AISubtitlePanel
 * tests dispatch AI data into an open window, hover the button, tap a language and let the fake
 * cloud, the engine and the window settle before they look at requests, toasts and progress.
 */
#include <gtest/gtest.h>

#include "pelk_video_paly/biz/subtitle/widgets/subtitle_ai_translate_widget.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_language_select_panel.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_rows.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_scroll.h"
#include "pelk_video_paly/store/user_actions.h"
#include "tests/pelk_video_paly/biz/subtitle/subtitle_support.h"
#include "tests/pelk_video_paly/biz/subtitle/widgets/subtitle_screen.h"

namespace {

using pelk::AISubtitleData;
using pelk::AISubtitleItem;
using pelk::SubtitleAITranslateWidget;
using pelk::SubtitleLanguageSelectPanel;
using pelk::SubtitleListLabelItem;
using PanelState = pelk::Subtitle::PanelState;

// The pop-up's side of the AI level: what the rows asked for, in order.
class RecordingOwner : public pelk::SubtitleAIPanelObserver {
public:
    // One text for each callback, so a single comparison shows which ones ran, in what order and
    // with which arguments, and that no other did.
    std::vector<std::string> calls;
    void onSubtitleSettingsClicked() override { calls.push_back("settings"); }
    void onReselectDefaultClicked() override { calls.push_back("reselect default"); }
    void onReselectTranslateClicked() override { calls.push_back("reselect translate"); }
    void onAISubtitleRecommendLangClicked(const std::string& code, bool translate) override {
        // The suffix tells the two kinds of proposal apart: "recommend en" is the language itself,
        // "recommend en translate" a translation into it.
        calls.push_back("recommend " + code + (translate ? " translate" : ""));
    }
    void onAISubtitleItemClicked(const pelk::AISubtitleItemPtr& item) override {
        calls.push_back("item " + item->sourceLang + ">" + item->lang);
    }
    void onAiSubtitleBackClicked() override { calls.push_back("back"); }
    void handleCloseEntryClicked() override { calls.push_back("close"); }
};

// Without a server default the service proposes no language. The two source languages and three
// translation targets differ in number on purpose of the checks: a list opened from the wrong set
// would have three rows instead of two.
std::shared_ptr<AISubtitleData> aiData(std::optional<std::string> serverDefault) {
    auto data = std::make_shared<AISubtitleData>();
    data->serverDefaultLang = std::move(serverDefault);
    data->supportLangs = {"cn", "en"};
    data->supportTranslate = {"cn", "en", "ja"};
    return data;
}

std::shared_ptr<AISubtitleItem> item(const std::string& source, const std::string& lang, std::int64_t status,
                                     std::int64_t index) {
    auto made = std::make_shared<AISubtitleItem>(source, lang);
    made->status = status;
    // The index belongs to the track inside the item. Cases that want the item to be the one on
    // screen give the slice the same index; -1 leaves it unshown.
    made->subtitleInfo->index = index;
    return made;
}

struct RowsCase {
    const char* name;
    // A function, so that the state is built when the test runs and not when the cases are
    // registered.
    std::function<pelk::VideoSubtitleState()> slice;
    std::vector<QString> rows;
    bool showsBack;
    // The first row: its click, and what it shows.
    std::vector<std::string> firstClick;
    bool firstSelected = false;
    QString firstStatus;
};

// No track lists are set, so AI is the only kind of subtitle here. Cases that need embedded tracks
// add the inline list to the result.
pelk::VideoSubtitleState onlyAI(std::shared_ptr<AISubtitleData> data, std::int64_t index = -1) {
    pelk::VideoSubtitleState slice;
    slice.subtitleEnable = true;
    slice.aiSubtitleData = std::move(data);
    slice.subtitleIndex = index;
    return slice;
}

class AITranslateRows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(AITranslateRows, ShowWhatTheServiceOffersAndWhatWasChosen) {
    const RowsCase& c = GetParam();
    // Declared before the level, so that it is destroyed after the widget that reports to it.
    RecordingOwner owner;
    SubtitleAITranslateWidget level(owner, c.slice());
    EXPECT_EQ(level.width(), 228);
    EXPECT_EQ(level.rowTexts(), c.rows);
    EXPECT_EQ(level.showsBack(), c.showsBack);
    // The cast gives null for a row of another kind, and the ASSERT stops the test before that is
    // used.
    auto* first = qobject_cast<SubtitleListLabelItem*>(level.rows().front());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->isSelected(), c.firstSelected);
    EXPECT_EQ(first->status(), c.firstStatus);
    EXPECT_EQ(first->width(), 216);
    QTest::mouseClick(first, Qt::LeftButton);
    // An empty expectation matters as much as a filled one: a click on a row that is already
    // selected must reach no callback.
    EXPECT_EQ(owner.calls, c.firstClick);
}

INSTANTIATE_TEST_SUITE_P(
    SubtitleAI, AITranslateRows,
    ::testing::Values(RowsCase{"AGeneratingShownItemCannotBeClicked",
                               [] {
                                   // The item and the slice both have index 3, so the row is
                                   // selected, and status 1 gives it the text 生成中. The inline
                                   // track puts a first level in front of this one, hence the back
                                   // button.
                                   auto data = aiData("en");
                                   data->defaultItem = data->lastSelect = item("en", "en", 1, 3);
                                   auto slice = onlyAI(data, 3);
                                   slice.inlineSubtitleList = testenv::SubtitleScreen::inlineTracks(1);
                                   return slice;
                               },
                               {"英文", "英文 > 中文", "自动翻译", "重选视频语言"},
                               true,
                               {},
                               true,
                               "生成中"},
                      RowsCase{"ServerDefaultEnProposesItAndItsTranslation",
                               [] { return onlyAI(aiData("en")); },
                               {"英文", "英文 > 中文", "自动翻译", "重选视频语言"},
                               false,
                               {"recommend en"}},
                      RowsCase{"ServerDefaultCnProposesNoTranslation",
                               [] { return onlyAI(aiData("cn")); },
                               {"中文", "自动翻译", "重选视频语言"},
                               false,
                               {"recommend cn"}},
                      RowsCase{"AHistoryTargetIsProposedAsTheTranslation",
                               [] {
                                   // A default of cn alone gets no translation row, as the case
                                   // before shows; the remembered ja adds 中文 > 日语.
                                   auto data = aiData("cn");
                                   data->historyTransLang = "ja";
                                   return onlyAI(data);
                               },
                               {"中文", "中文 > 日语", "自动翻译", "重选视频语言"},
                               false,
                               {"recommend cn"}},
                      RowsCase{"OnlyAISubtitlesShownOfferSettingsAndClose",
                               [] {
                                   // The translated item has index -1 and is not on screen, yet it
                                   // still gives the row 中文 > 英文. With no first level to hold
                                   // them, 字幕设置 and 关闭字幕 join this list.
                                   auto data = aiData("cn");
                                   data->defaultItem = data->lastSelect = item("cn", "cn", 2, 3);
                                   data->transItem = item("cn", "en", 3, -1);
                                   return onlyAI(data, 3);
                               },
                               {"中文", "中文 > 英文", "自动翻译", "重选视频语言", "字幕设置", "关闭字幕"},
                               false,
                               {},
                               true},
                      RowsCase{"EmbeddedSubtitlesKeepSettingsAndCloseOnTheFirstLevel",
                               [] {
                                   // The same chosen item as in the case before, now beside an
                                   // inline track: settings and close leave the list and the back
                                   // button appears.
                                   auto data = aiData("cn");
                                   data->defaultItem = data->lastSelect = item("cn", "cn", 2, 3);
                                   auto slice = onlyAI(data, 3);
                                   slice.inlineSubtitleList = testenv::SubtitleScreen::inlineTracks(1);
                                   return slice;
                               },
                               {"中文", "自动翻译", "重选视频语言"},
                               true,
                               {},
                               true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AITranslateLevel, ReselectionIsHiddenWhenTheServiceDecidesAndUnnamedCodesAreLeftOut) {
    auto remote = std::make_shared<testenv::MapRemoteConfig>();
    // With this switch off, 重选视频语言 is hidden where the server names a default. Without a default
    // the row stays, or the user would have no way to name the video's language.
    remote->values["cloud_aisubtitle_force_reselect_def_enable"] = false;
    pelk::setRemoteConfig(remote);
    RecordingOwner owner;
    SubtitleAITranslateWidget withDefault(owner, onlyAI(aiData("en")));
    EXPECT_EQ(withDefault.rowTexts(), (std::vector<QString>{"英文", "英文 > 中文", "自动翻译"}));
    SubtitleAITranslateWidget withoutDefault(owner, onlyAI(aiData(std::nullopt)));
    EXPECT_EQ(withoutDefault.rowTexts(), (std::vector<QString>{"自动翻译", "重选视频语言"}));
    // A code the labels do not know is left out, as a proposal and as a target.
    auto unnamed = aiData("xx");
    unnamed->historyTransLang = "yy";
    SubtitleAITranslateWidget withUnnamed(owner, onlyAI(unnamed));
    // The code xx still counts as a server default, so the reselection row is hidden even though
    // no row can name that default.
    EXPECT_EQ(withUnnamed.rowTexts(), (std::vector<QString>{"自动翻译"}));
    // The remote config is shared by the whole process; left in place, the switch would stay off
    // for later tests.
    pelk::setRemoteConfig(nullptr);
}

TEST(SubtitleLanguageList, IsAsHighAsItsRowsUpTo304AndTheWindowAllows) {
    // Twenty rows reach the cap of 304, while three take 126 in all. At a window height of 400 the
    // same twenty rows get only 196, so the window's limit comes before the cap.
    EXPECT_EQ(SubtitleLanguageSelectPanel::listHeight(700, 20), 304);
    EXPECT_EQ(SubtitleLanguageSelectPanel::listHeight(700, 3), 126);
    EXPECT_EQ(SubtitleLanguageSelectPanel::listHeight(400, 20), 196);
    std::vector<std::string> selected;
    // Each panel's callback writes to selected by reference, so that vector is declared first and
    // outlives the panels.
    const auto list = [&](std::vector<std::string> codes) {
        return std::make_unique<SubtitleLanguageSelectPanel>(SubtitleLanguageSelectPanel::Input{
            .title = QStringLiteral("自动翻译"),
            .selectedLang = "en",
            .languages = std::move(codes),
            .onSelect = [&](const std::string& code) { selected.push_back(code); },
            .windowHeight = 700});
    };
    const auto many =
        list({"cn", "en", "ja", "ko", "ru", "ar", "fr", "es", "vi", "de", "it", "cn_cantonese"});
    // Twelve languages are enough to reach the cap in a real panel, which ties the widget to the
    // computed height.
    EXPECT_EQ(many->list()->height(), 304);
    EXPECT_EQ(many->width(), 184);
    const auto three = list({"cn", "en", "ja"});
    EXPECT_EQ(three->list()->height(), 126);
    // Stops the test before the rows are indexed if one is absent.
    ASSERT_EQ(three->rows().size(), 3u);
    EXPECT_EQ(three->rows()[2]->text(), "日语");
    EXPECT_TRUE(three->rows()[1]->isSelected());
    // The first click is on en, the language already selected, and must report nothing; the second
    // is on ja and is the only one recorded.
    QTest::mouseClick(three->rows()[1], Qt::LeftButton);
    QTest::mouseClick(three->rows()[2], Qt::LeftButton);
    EXPECT_EQ(selected, std::vector<std::string>{"ja"}) << "the chosen language is not chosen again";
}

struct TagCase {
    const char* name;
    std::string memberType;
    bool freeLimit;
    QString tag;
};

class MembershipTag : public ::testing::TestWithParam<TagCase> {};

TEST_P(MembershipTag, NamesTheRightTheUserHas) {
    const TagCase& c = GetParam();
    // The store is global and keeps its member type after a test, so each case sets its own before
    // it asks for the tag.
    pelk::store().dispatch(
        pelk::UpdateUserInfoAction{.memberInfo = toolkit::Json{{"member_type", c.memberType}}});
    EXPECT_EQ(pelk::aiSubtitleMembershipTag(c.freeLimit), c.tag);
}

// Of these cases only NORMAL with the free limit gets the free-limit label. Membership outweighs
// the limit, and without the limit a non-member sees the svip label too.
INSTANTIATE_TEST_SUITE_P(
    SubtitleAI, MembershipTag,
    ::testing::Values(
        TagCase{"FreeLimitNonMember", "NORMAL", true, "assets/images/video_player/label_free_limit.png"},
        TagCase{"FreeLimitSVipPlus", "Z_VIP", true, "assets/images/video_player/label_svip.png"},
        TagCase{"FreeLimitSVip", "SUPER_VIP", true, "assets/images/video_player/label_svip.png"},
        TagCase{"NoFreeLimit", "NORMAL", false, "assets/images/video_player/label_svip.png"}),
    [](const auto& param) { return std::string(param.param.name); });

// The AI level in the window: the first hover, a choice and what it sets going.
class AISubtitlePanel : public testenv::SubtitleScreen {
protected:
    void becomeMember(const std::string& memberType) {
        dispatch(pelk::UpdateUserInfoAction{.memberInfo = toolkit::Json{{"member_type", memberType}}});
    }
    // Finds a row by the label the user sees, not by its code. Null when no language list is open
    // or no row has that text.
    SubtitleListLabelItem* languageRow(const QString& text) const {
        auto* list = view<SubtitleLanguageSelectPanel>();
        if (!list) return nullptr;
        for (auto* row : list->rows())
            if (row->text() == text) return row;
        return nullptr;
    }
    std::size_t submits() const { return env.cloud.server.requestsTo("/video/subtitle/submit").size(); }
};

TEST_F(AISubtitlePanel, OnlyAISubtitlesWithNothingToProposeOpenTheVideoLanguageList) {
    openWithSlice();
    dispatch(pelk::UpdateAiSubtitleDataAction{.aiSubtitleData = aiData(std::nullopt)});
    EXPECT_EQ(control()->buttonText(), "AI字幕");
    hoverButton();
    // With no default, no history and no earlier choice there is nothing to propose, so the pop-up
    // skips the AI level and goes straight to the language list.
    EXPECT_EQ(control()->panelState(), PanelState::AI_Default);
    auto* list = view<SubtitleLanguageSelectPanel>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "选择视频语言");
    EXPECT_FALSE(list->showsBack());
    // The two rows are the source languages cn and en, not the three translation targets.
    EXPECT_EQ(list->rows().size(), 2u);

    // With a proposal the AI level opens instead.
    leave();
    // The pop-up is left before the data changes, so the next hover opens it afresh and picks the
    // level from the new data.
    dispatch(pelk::UpdateAiSubtitleDataAction{.aiSubtitleData = aiData("en")});
    hoverButton();
    EXPECT_EQ(control()->panelState(), PanelState::AI);
    EXPECT_TRUE(view<SubtitleAITranslateWidget>());
}

TEST_F(AISubtitlePanel, AUserWithoutTheRightIsSentToThePurchasePageAndNothingIsSubmitted) {
    openWithSlice();
    becomeMember("NORMAL");
    auto data = aiData(std::nullopt);
    // The AI data has its own word on the user's right, separate from the member type set above.
    data->userRight = "normal";
    dispatch(pelk::UpdateAiSubtitleDataAction{.aiSubtitleData = data});
    hoverButton();
    tap(languageRow("英文"));
    // Network traffic has to come to rest before the checks; otherwise zero submits could just
    // mean that one was still on its way.
    testenv::settleCloudRequests();
    settle();
    const auto pay = env.shell.requests("sys.evokeMainWindow");
    ASSERT_EQ(pay.size(), 1u);
    EXPECT_EQ(pay[0]["data"]["entry"], "video_ai_subtitle");
    const auto clicks = dataOf("ai_subtitle_source_language");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0]["data"]["equity_type"], "ordinary");
    EXPECT_EQ(clicks[0]["data"]["re_language"], "en");
    EXPECT_EQ(clicks[0]["data"]["recommend"], "0");
    EXPECT_EQ(submits(), 0u);
    // The pop-up closes once the user has been sent to the purchase page.
    EXPECT_EQ(control()->panelState(), PanelState::None);
}

TEST_F(AISubtitlePanel, AnSVipChoiceShowsItsProgressOnTheButtonUntilItsTextShows) {
    testenv::ToastLog toasts;
    // Connected before the language is tapped, so the toast that announces the generation is not
    // missed.
    toasts.follow();
    openWithSlice();
    becomeMember("SUPER_VIP");
    dispatch(pelk::UpdateAiSubtitleDataAction{.aiSubtitleData = aiData(std::nullopt)});
    hoverButton();
    tap(languageRow("英文"));
    testenv::settleCloudRequests();
    settle();
    EXPECT_EQ(submits(), 1u);
    ASSERT_FALSE(toasts.shown.empty());
    EXPECT_EQ(toasts.shown.back(), "AI字幕生成中, 预估1~3分钟完成");
    ASSERT_TRUE(control()->progress()) << "a bar along the button while it is made";
    // The limit of ten polls makes a job that never ends fail at the check after the loop instead
    // of hanging the test.
    for (int poll = 0; poll < 10 && control()->progress(); ++poll) {
        // Copied before the clock moves, because the progress may change or be gone once the round
        // is over.
        const auto before = *control()->progress();
        testenv::clock().advance(3000);
        // The order follows the data: the cloud's answer first, then the engine that is given the
        // subtitle, then the window that shows the outcome.
        testenv::settleCloudRequests();
        env.settleEngine();
        settle();
        // The bar may vanish within this round, when the text shows. While it lasts it may stand
        // still but not go back.
        if (control()->progress()) {
            EXPECT_GE(*control()->progress(), before);
        }
    }
    EXPECT_FALSE(control()->progress());
    EXPECT_EQ(toasts.shown.back(), "AI字幕加载成功，即将展示字幕");
    // The button now carries the name of the language on screen in place of the general AI字幕.
    EXPECT_EQ(control()->buttonText(), "英文");
    EXPECT_EQ(dataOf("ai_subtitle_source_language")[0]["data"]["equity_type"], "svip");
}

}  // namespace
