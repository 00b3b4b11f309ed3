#pragma once

#include <QTest>
#include <memory>
#include <string>

#include "pelk_video_paly/biz/subtitle/video_subtitle_actions.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle.h"
#include "pelk_video_paly/component/popover.h"
#include "pelk_video_paly/store/effects/video_manager_behaviour.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/control_bar.h"
#include "tests/pelk_video_paly/widgets/toolbar/toolbar_screen.h"

namespace testenv {

// The video window with a subtitle slice the test sets: the tracks and files it needs,
// and the pointer moved over the subtitle button and its pop-up as a user would.
class SubtitleScreen : public ToolbarScreen {
public:
    // The manager's reactions to the engine as the window has them: rendered text and
    // added subtitles reach it, and a started video loads its subtitle sources.
    void SetUp() override {
        ToolbarScreen::SetUp();
        pelk::setVideoManagerReactions(std::make_shared<pelk::VideoManagerBehaviour>());
    }
    void TearDown() override {
        // A load still waiting for the shell's cookies ends there, rather than going on
        // to the cloud after the test.
        env.shell.setAnswer("sys.cookies", toolkit::Json::object());
        ToolbarScreen::TearDown();
        pelk::setVideoManagerReactions(nullptr);
    }
    pelk::Subtitle* control() const {
        return static_cast<pelk::Subtitle*>(toolbar()->controlBar()->view(pelk::ControlBarPlace::Subtitle));
    }
    // Plays with a slice of the test's own: what the video's start loaded is dropped.
    void openWithSlice(QSize size = {1200, 678}) {
        openAndPlay(size);
        // The loads the start began end: the shell answers, the cloud replies.
        int rounds = 0;
        env.runUntil([&] { return ++rounds > 10; });
        settleCloudRequests();
        settle();
        pelk::store().dispatch(pelk::ResetSubtitleDataAction{});
        settle();
    }
    static pelk::SubtitleInfoPtr inlineTrack(std::int64_t index, const std::string& title) {
        auto track = std::make_shared<pelk::SubtitleInfo>(pelk::SubtitleType::inline_);
        track->index = index;
        track->title = title;
        return track;
    }
    static pelk::SubtitleInfoPtr externalFile(const std::string& fid, const std::string& name) {
        auto track = std::make_shared<pelk::SubtitleInfo>(pelk::SubtitleType::extenal);
        track->fid = fid;
        track->fileName = name;
        return track;
    }
    static pelk::SubtitleList inlineTracks(int count) {
        pelk::SubtitleList list;
        for (int i = 0; i < count; ++i) list.push_back(inlineTrack(i + 2, "Track " + std::to_string(i + 1)));
        return list;
    }
    static pelk::SubtitleList externalFiles(int count) {
        pelk::SubtitleList list;
        for (int i = 0; i < count; ++i)
            list.push_back(
                externalFile("drive_s" + std::to_string(i + 1), "file" + std::to_string(i + 1) + ".srt"));
        return list;
    }
    static void dispatch(auto action) {
        pelk::store().dispatch(std::move(action));
        settle();
    }

    void pointerAway() { QTest::mouseMove(video->windowHandle(), {5, 5}); }
    void hoverButton() {
        pointerAway();
        QTest::mouseMove(video->windowHandle(), inWindow(control(), control()->rect().center()));
        clock().advance(pelk::Popover::kAnimationMs);
    }
    void enterPanel() {
        QTest::mouseMove(video->windowHandle(), control()->popover()->contentGeometry().center());
    }
    // Leaves button and pop-up, and lets the pop-up's close delay and animation run.
    void leave() {
        pointerAway();
        clock().advance(pelk::Popover::kCloseDelayMs + pelk::Popover::kAnimationMs);
    }
    template <class T>
    T* view() const {
        return dynamic_cast<T*>(control()->panelView());
    }
    // A user's click on a widget of the pop-up.
    static void tap(QWidget* widget, QPoint at = {-1, -1}) {
        ASSERT_TRUE(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at == QPoint(-1, -1) ? widget->rect().center() : at);
        settle();
    }
    std::optional<std::string> toastText() const {
        const auto& current = pelk::Toast::instance().current();
        return current ? std::optional(current->text) : std::nullopt;
    }
};

}  // namespace testenv
