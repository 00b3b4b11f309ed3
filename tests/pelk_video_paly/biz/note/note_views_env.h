#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/note/note_actions.h"
#include "pelk_video_paly/store/app_store.h"
#include "plugins/webview_sim/windows_engine_sim.h"
#include "tests/pelk_video_paly/biz/feature_check_env.h"
#include "tests/pelk_video_paly/support/custom_records.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "tests/toolkit/window/recording_window_host.h"
#include "toolkit/core/platform.h"
#include "toolkit/window/window_manager.h"
#include "webview_windows_ex/webview_controller.h"

namespace testenv {

// The note views in a window of their own, on the simulated Windows engines, with the
// shell that receives the statistics and the monitor that receives the records.
class NoteViewsEnv : public ::testing::Test {
public:
    static constexpr const char* kInHouse = "sarn.webview.win";

    NoteViewsEnv() {
        toolkit::setPlatformForTesting(toolkit::Platform::windows);
        // Opening the note sub-panel widens the window.
        auto host = std::make_unique<RecordingWindowHost>();
        host->screen = QRect(0, 0, 1440, 860);
        toolkit::windowManager().attach(std::move(host));
        window.resize(354, 700);
        window.show();
    }
    ~NoteViewsEnv() override { toolkit::setPlatformForTesting(std::nullopt); }

    void TearDown() override {
        env.shell.answerAll();
        // Toasts a case left go with their timers.
        clock().advance(10000);
    }

    // The note slice of a video whose document is known.
    static void content(bool newCreate = false, bool firstLoad = false) {
        pelk::store().dispatch(pelk::NoteUpdateAction{.fid = "drive_v1",
                                                      .checked = true,
                                                      .supportContent = true,
                                                      .noteId = "note_1",
                                                      .loadState = pelk::LoadState::content,
                                                      .newCreate = newCreate,
                                                      .firstLoad = firstLoad});
    }
    static void settle() { clock().advance(0); }
    // Lets a note creation started by the views run to its end on the fake cloud.
    void settleCreation() {
        const auto decided = [] { return pelk::store().state().note.loadState != pelk::LoadState::idle; };
        while (!decided()) {
            detail::settleOnRealEvents([&] { return decided() || waitingOnClock(); }, 10000);
            if (!decided()) advanceToNextWait();
        }
        env.shell.answerAll();
    }

    // The view of an engine's one started view.
    static std::int64_t textureOf(const webview_sim::WindowsEngineSim& sim) {
        const auto starts = sim.callsOf("loadUrl");
        if (starts.empty()) return -1;
        const std::string& channel = starts.back().channel;
        return std::stoll(channel.substr(channel.rfind('/') + 1));
    }
    // The statistics the shell received as `event` named `arg1`.
    std::vector<toolkit::Json> stats(const std::string& event, const std::string& arg1) {
        return env.stats(event, arg1);
    }
    // The records of `message` that reached the monitor.
    std::vector<ha::CustomUploadData> records(const std::string& message) { return monitor.named(message); }

    void click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        clock().advance(QApplication::doubleClickInterval());
        env.shell.answerAll();
    }

    FeatureCheckEnv env{"drive_v1"};
    MonitorRecords monitor;
    // Either can be taken away: its plug-in is then not registered.
    std::optional<webview_sim::WindowsEngineSim> inHouse{std::in_place, kInHouse};
    std::optional<webview_sim::WindowsEngineSim> webView2{
        std::in_place, webview_windows_ex::WebviewController::kPluginChannel};
    QWidget window;
};

}  // namespace testenv
