/*
 * Checks the delete dialog and the download mask that the title bar opens over a playing video. A
 * tap pauses playback and puts a modal on top; cancelling the dialog or reporting the download
 * path removes it and resumes play. Requests recorded by the shell show what was sent, and the top
 * modal shows what is still open. The delete question's wording is also checked on its own,
 * without a window.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>

#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/utils/app_service.h"
#include "pelk_video_paly/widgets/dialogs/action_button.h"
#include "pelk_video_paly/widgets/dialogs/delete_dialog.h"
#include "pelk_video_paly/widgets/dialogs/player_mask_dialog.h"
#include "pelk_video_paly/widgets/video_paly/header/header_actions.h"
#include "tests/pelk_video_paly/widgets/header/header_screen.h"
#include "tests/support/probe.h"

using Button = pelk::Header::Button;

namespace {

TEST(DeleteQuestion, NamesWhatGoesWithTheFile) {
    struct Case {
        bool note;
        bool task;
        const char* question;
    };
    for (const Case& c : {
             Case{false, false, "确定要删除选中的文件吗？"},
             Case{true, false, "确定要删除选中的文件吗？对应的笔记都将被清除，请谨慎操作！"},
             Case{false, true, "确定要删除选中的文件吗？对应的AI生成内容都将被清除，请谨慎操作！"},
             Case{true, true, "确定要删除选中的文件吗？对应的笔记和AI生成内容都将被清除，请谨慎操作！"},
         }) {
        EXPECT_EQ(pelk::header_actions::deleteQuestion(c.note, c.task), c.question);
    }
}

using FileDialogs = testenv::HeaderScreen;

TEST_F(FileDialogs, DeleteAsksTheQuestionOfTheStoreAndCancelResumesPlay) {
    openAndPlay({1200, 678});
    // Only the note is set, so the dialog must show the wording for a note without AI content.
    pelk::store().mutableState().note.noteId = "n1";
    tap(Button::del);
    EXPECT_EQ(countOf("del"), 1);
    EXPECT_FALSE(pelk::videoManager().isPlaying());
    auto* route = topModal();
    ASSERT_TRUE(route);
    auto* dialog = qobject_cast<pelk::DeleteDialog*>(route->content());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->contentLabel()->text(),
              QStringLiteral("确定要删除选中的文件吗？对应的笔记都将被清除，请谨慎操作！"));
    EXPECT_EQ(dialog->width(), 500);
    // The dark layer around the card does nothing.
    QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    // Comparing the pointer shows that the same dialog stayed, not that a new one replaced it.
    EXPECT_EQ(topModal(), route);
    tap(dialog->cancelButton());
    EXPECT_EQ(topModal(), nullptr);
    EXPECT_TRUE(pelk::videoManager().isPlaying());
    // Cancelling must leave no delete request behind.
    EXPECT_TRUE(mainWindowRequests("deleteVideoFile").empty());
}

TEST_F(FileDialogs, ConfirmingSendsOneDeleteAndClosesTheWindowUnderTheDialog) {
    openAndPlay({1200, 678});
    tap(Button::del);
    auto* dialog = qobject_cast<pelk::DeleteDialog*>(topModal()->content());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->confirmButton()->color(), QColor(0xFF, 0x40, 0x60));
    tap(dialog->confirmButton());
    const auto deletes = mainWindowRequests("deleteVideoFile");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0]["fids"], toolkit::Json::array({"drive_v4"}));
    // The window closes after the shell has answered and the clock has moved on; the dialog
    // remains on top to the end.
    env.shell.answerAll();
    testenv::clock().advance(1000);
    EXPECT_THAT(env.window->calls, ::testing::Contains("close"));
    EXPECT_TRUE(topModal()) << "the dialog stays until the window goes";
}

TEST_F(FileDialogs, TheDownloadMaskClosesOnThePathReportOnceAndPlaybackResumes) {
    openAndPlay({1200, 678});
    tap(Button::download);
    const auto downloads = mainWindowRequests("videoPlayer_download");
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0]["fid"], "drive_v4");
    EXPECT_EQ(downloads[0]["dir_fid"], 1);
    EXPECT_EQ(countOf("download"), 1);
    EXPECT_FALSE(pelk::videoManager().isPlaying());
    auto* route = topModal();
    ASSERT_TRUE(route);
    EXPECT_TRUE(qobject_cast<pelk::PlayerMaskDialog*>(route->content()));
    // Black at 50 % over the whole window.
    EXPECT_EQ(route->content()->geometry(), video->rect());
    const QImage image = video->grab().toImage();
    // Half black over even a pure white pixel leaves about 255 / 2 = 127, so a grey value below
    // 140 proves the layer is there whatever the frame shows.
    EXPECT_LT(qGray(image.pixel(600, 300)), 140);

    // The event alone closes the mask; the shell's open requests are answered only at the end.
    pelk::eventBus().emit("downloadOnSelectPath", toolkit::Json{{"path", "/tmp"}});
    settle();
    EXPECT_EQ(topModal(), nullptr);
    EXPECT_TRUE(pelk::videoManager().isPlaying());
    env.shell.answerAll();
}

TEST_F(FileDialogs, TheMaskRunsOnCloseOnceWhateverClosesIt) {
    openAndPlay({1200, 678});
    for (const bool byClick : {true, false}) {
        SCOPED_TRACE(byClick);
        // Counted afresh for each way of closing, so a second call to the callback would show as
        // 2.
        int closes = 0;
        auto answer = probe::observe(pelk::showPlayerMask(video.get(), [&] { ++closes; }));
        settle();
        ASSERT_TRUE(topModal());
        if (byClick) {
            tap(topModal()->content());
        } else {
            // Sent without a path, unlike in the download test: the mask closes on the event
            // itself and does not need its data.
            pelk::eventBus().emit("downloadOnSelectPath");
        }
        settle();
        EXPECT_TRUE(answer->done);
        EXPECT_EQ(closes, 1);
        // A late report finds no listener and changes nothing.
        pelk::eventBus().emit("downloadOnSelectPath");
        settle();
        EXPECT_EQ(closes, 1);
    }
}

}  // namespace
