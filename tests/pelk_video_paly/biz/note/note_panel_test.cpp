/*
 * Drives a NotePanel from the store's note slice and from events sent to the fake in-house engine,
 * then checks the view it shows, the statistics and monitor records it emits, and what it writes
 * back to the store. A test normally fills the slice first, then calls open(), then sends engine
 * events to the texture the engine gave the page. Store notifications and engine work are queued,
 * so settle() has to run between a step and the check that reads its result. Durations come from
 * the test clock, which is why they can be compared as exact numbers. One separate test covers how
 * the page's address is put together.
 */
#include "pelk_video_paly/biz/note/widgets/note_panel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QUrlQuery>
#include <memory>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/note/note_page_url.h"
#include "pelk_video_paly/biz/note/web_bridge_windows.h"
#include "pelk_video_paly/biz/note/widgets/note_entry_back.h"
#include "pelk_video_paly/biz/note/widgets/note_icon_button.h"
#include "pelk_video_paly/biz/note/widgets/note_status_views.h"
#include "pelk_video_paly/biz/note/widgets/note_webview_windows.h"
#include "pelk_video_paly/biz/note/widgets/note_webview_wrapper.h"
#include "pelk_video_paly/brel/brel_code.h"
#include "pelk_video_paly/store/window_actions.h"
#include "pelk_video_paly/store/window_thunks.h"
#include "tests/pelk_video_paly/biz/note/note_views_env.h"

namespace pelk {
namespace note_panel_test {

using toolkit::Json;
using View = NotePanel::View;

TEST(NotePageUrl, KeepsTheConfiguredQueryThenTheNoteThenTheVideoArgumentsEncoded) {
    const QUrl url = notePageUrl("http://127.0.0.1:8765/note/page?from=pc&video_id=old#top", "n 1", "v1",
                                 Json{{"from", "player"}, {"file_name", "a b&c=d#e.mp4"}, {"n", 3}});
    // Compared in encoded form because that is where a mistake shows: a raw & or = in the file
    // name would start another query item, and a raw # would cut the rest off as a fragment. The
    // configured from=pc becomes player and video_id=old becomes v1 in their old places, while
    // note_id, file_name and n are new keys and follow at the end.
    EXPECT_EQ(url.toString(QUrl::FullyEncoded).toStdString(),
              "http://127.0.0.1:8765/note/page?from=player&video_id=v1&note_id=n%201"
              "&file_name=a%20b%26c%3Dd%23e.mp4&n=3")
        << "the port stays, the fragment goes, a later key takes an earlier key's place and value";
    // Decoding gives the file name back unchanged, so it was encoded exactly once.
    EXPECT_EQ(QUrlQuery(url).queryItemValue("file_name", QUrl::FullyDecoded), "a b&c=d#e.mp4");
}

// Fixture holding one panel at a time inside the environment's window. The helpers that send
// engine events need a texture, so they work only after open() on a slice that shows the page.
class NotePanelTest : public testenv::NoteViewsEnv {
protected:
    NotePanel* open() {
        // The store's pending notifications carry earlier states: they go before the panel comes.
        settle();
        // The assignment builds the new panel before it destroys an old one. Tests that loop over
        // cases therefore reset the panel themselves at the end of each round, so two panels never
        // report into the same round.
        panel = std::make_unique<NotePanel>(&window);
        panel->setGeometry(window.rect());
        panel->show();
        settle();
        return panel.get();
    }
    // Null when the content is anything but a retry view; callers check the view, or this pointer,
    // before using it. The creation failures, the offline state and the crash all show this type.
    NoteRetryView* retryView() const { return qobject_cast<NoteRetryView*>(panel->content()); }
    // The engine started and showed the page.
    void pageShown() {
        // The engine view comes up through queued work, so there may be no texture until this has
        // run.
        settle();
        const auto texture = textureOf(*inHouse);
        // A failed ASSERT leaves only this helper, not the test that called it, so later failures
        // in the same test may merely follow from this one.
        ASSERT_GE(texture, 0) << "the page was never loaded";
        ASSERT_TRUE(inHouse->sendEvent(texture, "loadingStateChanged", 2));
        settle();
    }
    void loadError(int status) {
        ASSERT_TRUE(inHouse->sendEvent(textureOf(*inHouse), "onLoadError", status));
        settle();
    }

    // The engines answer the panel's release while they are still there.
    void TearDown() override {
        panel.reset();
        settle();
        NoteViewsEnv::TearDown();
    }

    // Owned here although the window is passed to it as well. As a member of the derived class it
    // is destroyed before the environment's window, so it is not deleted twice.
    std::unique_ptr<NotePanel> panel;
};

TEST_F(NotePanelTest, ShowsTheViewOfTheLoadStateUnderTheBackRow) {
    struct Case {
        const char* name;
        LoadState state;
        std::string tips;
        View view;
        QString text;
        QString image;
    };
    const QString exception = NoteRetryView::kExceptionImage;
    const QString network = NoteRetryView::kNetworkImage;
    // Tips are used only for createError: the offline row passes "ignored" and still expects the
    // fixed network text, and createError with empty tips falls back to the default message.
    const Case cases[] = {
        {"idle", LoadState::idle, "", View::loading, "", ""},
        {"content", LoadState::content, "", View::page, "", ""},
        {"failed with tips", LoadState::createError, "网盘空间不足，笔记创建失败", View::createError,
         "网盘空间不足，笔记创建失败", exception},
        {"failed without tips", LoadState::createError, "", View::createError, "笔记创建失败", exception},
        {"offline", LoadState::notNetwork, "ignored", View::offline, "网络异常，笔记创建失败", network},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An update changes only the fields it carries, so each row sets both the load state and
        // the tips, even when empty; otherwise the previous row's tips would leak in.
        store().dispatch(
            NoteUpdateAction{.fid = "drive_v1", .noteId = "note_1", .loadState = c.state, .tips = c.tips});
        open();
        EXPECT_EQ(panel->view(), c.view);
        // The content covers the whole panel and is not shortened for the back row, which floats
        // above it.
        EXPECT_EQ(panel->content()->geometry(), panel->rect());
        EXPECT_EQ(panel->backRow()->geometry().topLeft(), QPoint(4, 16));
        EXPECT_EQ(panel->backRow()->height(), 32);
        // The row starts at (4, 16) and is 32 high, so y = 32 is its vertical middle. childAt
        // returns the topmost child there, so a view raised over the row would be found instead of
        // the button.
        EXPECT_EQ(panel->childAt(20, 32), panel->backRow()->button()) << "the back row lies above the view";
        if (c.view == View::loading) {
            auto* label = panel->content()->findChild<QLabel*>();
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), "数据加载中...");
        }
        if (c.view == View::page) {
            EXPECT_TRUE(qobject_cast<NoteWebviewWrapper*>(panel->content()));
        }
        if (!c.text.isEmpty()) {
            ASSERT_TRUE(retryView());
            EXPECT_EQ(retryView()->text(), c.text);
            EXPECT_EQ(retryView()->image(), c.image);
            EXPECT_EQ(retryView()->button()->size(), QSize(100, 40));
        }
        panel.reset();
    }
}

// The failure view's build is its one report; its button reports the kind and tries again.
TEST_F(NotePanelTest, AFailureViewReportsOnceAndRetriesTheCreation) {
    struct Case {
        const char* name;
        LoadState state;
        std::string tips;
        std::string reported;
        int errorType;
    };
    // The reported text is not always the text on screen: offline shows "网络异常，笔记创建失败" but reports
    // only "网络异常". The last column is the error_type expected from the button's click.
    const Case cases[] = {
        {"creation failed", LoadState::createError, "笔记创建失败，请稍后重试", "笔记创建失败，请稍后重试",
         2},
        {"offline", LoadState::notNetwork, "", "网络异常", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        monitor.records.records.clear();
        // The reset comes first because the update leaves out the time blocks, and those set in
        // the previous round would otherwise survive.
        store().dispatch(NoteResetAction{});
        store().dispatch(NoteUpdateAction{.fid = "drive_v1",
                                          .checked = true,
                                          .supportContent = true,
                                          .loadState = c.state,
                                          .tips = c.tips,
                                          .newCreate = true});
        // Statistics add up over the rounds, so they are compared with a count taken before. The
        // monitor records were cleared above and can be counted directly.
        const auto resultsBefore = stats("fact.event", "note_loading_result").size();
        open();
        testenv::clock().advance(25);
        // A store change that keeps the state builds nothing again.
        store().dispatch(NoteUpdateAction{.timeBlocks = std::vector<NoteTimeBlock>{{1, "x"}}});
        settle();

        const auto results = stats("fact.event", "note_loading_result");
        // Still one report after the time block change: a rebuilt failure view would have added a
        // second.
        ASSERT_EQ(results.size() - resultsBefore, 1u);
        EXPECT_EQ(results.back()["loading_result"], "fail");
        EXPECT_EQ(results.back()["d"], "loading_result");
        EXPECT_EQ(results.back()["error_msg"], c.reported);
        EXPECT_EQ(results.back()["content_type"], "0") << "created by this window";
        const auto failed = records("创建失败");
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_FALSE(failed[0].success);
        EXPECT_EQ(failed[0].category, MolvexExt::codeValue(BrelCode::noteLoad));
        EXPECT_EQ(failed[0].dimensions[0], "drive_v1");
        EXPECT_EQ(failed[0].dimensions[2], c.reported);

        const auto clicksBefore = stats("fact.click", "note_error").size();
        click(retryView()->button());
        const auto clicks = stats("fact.click", "note_error");
        ASSERT_EQ(clicks.size() - clicksBefore, 1u);
        EXPECT_EQ(clicks.back()["error_type"], c.errorType);
        // Read straight after the click, without settling, so the retry has to leave the failed
        // state at once and not when the creation ends.
        EXPECT_NE(store().state().note.loadState, c.state) << "the creation runs again";
        // The creation started by the click is brought to its end here, before the next round
        // resets the slice it writes to.
        settleCreation();
        panel.reset();
        settle();
    }
}

TEST_F(NotePanelTest, TheFirstFinishedLoadAfterACreationShowsTheSuccessToastOnce) {
    // The firstLoad flag is what allows the toast. The first finished load uses it up, so the same
    // event sent again further down finds it false.
    content(/*newCreate=*/true, /*firstLoad=*/true);
    open();
    pageShown();
    ASSERT_TRUE(Toast::instance().current());
    EXPECT_EQ(Toast::instance().current()->text, "笔记初始化成功");
    EXPECT_FALSE(store().state().note.firstLoad);

    // Cleared so that the last check can only see a toast raised by the second event.
    Toast::clear();
    ASSERT_TRUE(inHouse->sendEvent(textureOf(*inHouse), "loadingStateChanged", 2));
    settle();
    EXPECT_FALSE(Toast::instance().current()) << "a later load shows nothing";
}

TEST_F(NotePanelTest, APanelOnAKnownDocumentShowsThePageWithoutTheToast) {
    content();
    open();
    EXPECT_EQ(panel->view(), View::page);
    // The same event that raises the toast after a creation; here the slice was not marked as a
    // first load.
    pageShown();
    EXPECT_FALSE(Toast::instance().current());
}

// Only errors before the first finished load count; each says what kind it was.
TEST_F(NotePanelTest, PageErrorsAreReportedOnlyBeforeTheFirstFinishedLoad) {
    content();
    open();
    settle();
    // The cost runs from the opening of the panel, so both errors arrive at 40 and the record must
    // say exactly that.
    testenv::clock().advance(40);
    loadError(11);  // disconnected
    loadError(7);   // timed out
    auto failed = records("加载失败");
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0].dimensions[2], "load_neterr");
    EXPECT_EQ(failed[1].dimensions[2], "load_other");
    EXPECT_EQ(failed[0].cost, 40);
    const auto results = stats("fact.event", "note_loading_result");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0]["error_msg"], "加载失败");
    EXPECT_EQ(results[0]["content_type"], "1");

    pageShown();
    loadError(11);
    // The count stays at two: the finished load closed the window in which errors are recorded.
    EXPECT_EQ(records("加载失败").size(), 2u);
}

TEST_F(NotePanelTest, TheRenderedNoteIsReportedWithItsTimes) {
    content();
    open();
    // The two advances make the times distinguishable: the load finishes at 30 and the note is
    // rendered at 30 + 20 = 50. The record's cost is the full 50, and its fourth dimension is the
    // 30 up to the finished load.
    testenv::clock().advance(30);
    pageShown();
    testenv::clock().advance(20);
    webBridgeWin().renderFinished();
    settle();
    const auto loaded = records("加载成功");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_TRUE(loaded[0].success);
    EXPECT_EQ(loaded[0].cost, 50);
    EXPECT_EQ(loaded[0].dimensions[1], "note_1");
    EXPECT_EQ(loaded[0].dimensions[2], "0") << "Windows has no web-start time";
    EXPECT_EQ(loaded[0].dimensions[3], "30");
    EXPECT_EQ(loaded[0].dimensions[4], "1") << "a document found, not created";
    const auto created = records("NOTE: webview_trov_win initialize");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].category, MolvexExt::codeValue(BrelCode::webviewTrovWinCreate));
}

TEST_F(NotePanelTest, ACrashShowsTheCrashViewWhoseButtonBuildsANewWebView) {
    content();
    open();
    pageShown();
    ASSERT_TRUE(inHouse->sendEvent(textureOf(*inHouse), "browserProcessExitedFailed"));
    settle();
    const auto crashes = records("webviewCrash");
    ASSERT_EQ(crashes.size(), 1u);
    EXPECT_FALSE(crashes[0].success);
    EXPECT_EQ(crashes[0].category, MolvexExt::codeValue(BrelCode::webviewCrash));
    ASSERT_EQ(panel->view(), View::crash);
    EXPECT_EQ(retryView()->text(), "笔记容器异常，请刷新重试");
    // The crash view stays over store changes.
    store().dispatch(NoteUpdateAction{.tips = "x"});
    settle();
    EXPECT_EQ(panel->view(), View::crash);

    click(retryView()->button());
    settle();
    EXPECT_EQ(panel->view(), View::page);
    // One call came from open() and one from the button, so the crashed engine view is not reused.
    EXPECT_EQ(inHouse->callsOf("initialize").size(), 2u) << "a new web view, a new engine view";
}

TEST_F(NotePanelTest, ClosingReportsHowLongAndHowTheLoadEnded) {
    struct Case {
        const char* name;
        int advance;
        int outcome;  // 0 none, 1 rendered, 2 page error
        // Without a value no note_close statistic is expected at all, unlike the text "null",
        // which is sent when no outcome was known.
        std::optional<std::string> closeResult;
        std::string destroyResult;
    };
    // The last row closes with no time passed: the statistic is left out, yet the destroy record
    // is still written. Closing has two reports, and only one depends on the elapsed time.
    const Case cases[] = {
        {"nothing loaded", 15, 0, "null", "null"},
        {"rendered", 15, 1, "success", "success"},
        {"failed", 15, 2, "fail", "fail"},
        {"in its first millisecond", 0, 0, std::nullopt, "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        content();
        // Cleared before opening so that each round finds exactly one destroy record; the close
        // statistics are not cleared and need the count below.
        monitor.records.records.clear();
        const auto closesBefore = stats("fact.event", "note_close").size();
        open();
        if (c.outcome == 1) webBridgeWin().renderFinished();
        if (c.outcome == 2) loadError(3);
        // The clock moves after the outcome, so time_consuming covers the panel's whole life up to
        // closing, not the time to the render or the error.
        testenv::clock().advance(c.advance);
        panel.reset();
        settle();
        const auto closes = stats("fact.event", "note_close");
        ASSERT_EQ(closes.size() - closesBefore, c.closeResult ? 1u : 0u);
        if (c.closeResult) {
            EXPECT_EQ(closes.back()["loading_result"], *c.closeResult);
            EXPECT_EQ(closes.back()["time_consuming"], c.advance);
        }
        const auto destroyed = records("笔记销毁");
        ASSERT_EQ(destroyed.size(), 1u);
        EXPECT_EQ(destroyed[0].category, MolvexExt::codeValue(BrelCode::noteDestroy));
        EXPECT_EQ(destroyed[0].dimensions[0], "drive_v1");
        EXPECT_EQ(destroyed[0].dimensions[2], c.destroyResult);
        // Engines answer their release.
        env.shell.answerAll();
        settle();
    }
}

TEST_F(NotePanelTest, TheBackButtonClosesTheSubPanel) {
    content();
    // Both halves of the open state are set up, the window's sub panel and the slice's active
    // flag, because the button has to undo both. The window update is awaited so that it is in
    // place before the panel is built.
    testenv::waitFor(store().dispatch(
        updateWindowState({.style = WindowStyle::panel, .subPanelState = SubPanelState::note})));
    store().dispatch(NoteUpdateAction{.active = true});
    open();
    click(panel->backRow()->button());
    settle();
    EXPECT_FALSE(store().state().note.active);
    EXPECT_EQ(store().state().window.subPanelState, SubPanelState::none);
}

}  // namespace note_panel_test
}  // namespace pelk
