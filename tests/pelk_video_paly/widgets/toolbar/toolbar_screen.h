#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/effects/video_playback_hooks.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/store/window_actions.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/toolbar.h"
#include "pelk_video_paly/widgets/video_paly/video.h"
#include "tests/pelk_video_paly/store/effects/playback_behaviour_env.h"
#include "tests/pelk_video_paly/store/effects/video_manager_env.h"
#include "tests/pelk_video_paly/support/screenshot.h"
#include "tests/support/test_env.h"

namespace testenv {

// The video window of a 61 s cloud video on the simulated engine and the fake cloud.
class ToolbarScreen : public ::testing::Test {
public:
    static constexpr std::int64_t kDurationMs = 61000;

    void SetUp() override {
        pelk::setPlaybackHooks(std::make_shared<pelk::VideoPlaybackHooks>());
        pelk::electronChannel().initArgs({"--env=daily", "--playerId=p1", "--type=cloud", "--subType=video",
                                          "--from=list", "--fid=drive_v4", "--uid=u1"});
        env.engine.setMedia({.durationMs = kDurationMs});
        // The offscreen pointer is one for the whole process: left over the picture by an
        // earlier test, the window opening under it would hear a hover at once (and no
        // leave when a test later puts the pointer on a control), so the controls' 3 s
        // hide timer would run from the start and fade the bar in the middle of a test
        // whose start was quick. A user's pointer comes from outside the window.
        QCursor::setPos(-10000, -10000);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        PlaybackBehaviourEnv::settleRequests();
        video.reset();
        clock().advance(pelk::Toast::kDefaultLifetimeMs + 3000);
        pelk::setPlaybackHooks(nullptr);
    }

    void openAndPlay(QSize size = {1200, 678}) {
        video = std::make_unique<pelk::Video>();
        video->resize(size);
        video->show();
        QApplication::setActiveWindow(video.get());
        env.runUntil([&] { return video->playerView() && pelk::videoManager().isPlaying(); });
        ASSERT_TRUE(pelk::videoManager().isPlaying());
        // The normal style, controls shown: the picture's area is the window less its last pixel.
        pelk::store().dispatch(pelk::UpdateWindowStateAction{.style = pelk::WindowStyle::normal});
        pelk::store().dispatch(pelk::ToolbarShowAction{.hoverOff = false});
        settle();
    }
    static void settle() { clock().advance(0); }
    // The window as drawn now, left for review where the screenshots go.
    QImage screenshot(const char* state) const { return testenv::screenshot(video.get(), state); }

    pelk::Toolbar* toolbar() const { return video->toolbar(); }
    // A point of a widget in the window's coordinates.
    QPoint inWindow(QWidget* widget, QPoint local) const { return widget->mapTo(video.get(), local); }
    // Clicks where the window would route a real click at `at`.
    void clickAt(QPoint at) {
        QWidget* target = video->childAt(at);
        ASSERT_TRUE(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(video.get(), at));
    }
    int countOf(const std::string& arg1) {
        int n = 0;
        for (const auto& sent : env.shell.sent()) {
            if (sent.message.contains("data") && sent.message["data"].is_object() &&
                sent.message["data"].value("arg1", "") == arg1)
                ++n;
        }
        return n;
    }
    std::vector<toolkit::Json> dataOf(const std::string& arg1) {
        std::vector<toolkit::Json> found;
        for (const auto& sent : env.shell.sent()) {
            if (sent.message.contains("data") && sent.message["data"].is_object() &&
                sent.message["data"].value("arg1", "") == arg1)
                found.push_back(sent.message["data"]);
        }
        return found;
    }

    VideoManagerEnv env;
    std::unique_ptr<pelk::Video> video;
};

}  // namespace testenv
