/*
 * Checks what calls through the playback and window hooks do with nothing installed, and where
 * playback calls go while an implementation is in place. The first test swaps Qt's message handler
 * for one that keeps a single log category, then compares the whole log. The second installs a
 * recorder and removes it again, because the hooks are shared by the whole process.
 */
#include "pelk_video_paly/store/effects/playback_hooks.h"

#include <gtest/gtest.h>

#include <QtGlobal>
#include <memory>
#include <string>
#include <vector>

#include "pelk_video_paly/window_hooks.h"

namespace {

// Qt takes a plain function as its message handler, which cannot capture a test's variables, so
// the lines live in a static.
std::vector<std::string>& capturedBridgeLog() {
    static std::vector<std::string> lines;
    return lines;
}

void captureBridgeLog(QtMsgType, const QMessageLogContext& context, const QString& text) {
    // Other categories are dropped, otherwise an unrelated message would break the exact
    // comparison of the log.
    if (std::string(context.category) == "pelk.bridge") capturedBridgeLog().push_back(text.toStdString());
}

class LaunchRecorder : public pelk::PlaybackHooks {
public:
    void launch(const toolkit::Json& launchArgs) override { launched.push_back(launchArgs); }
    std::vector<toolkit::Json> launched;
};

// Without a playback control or window package the calls go nowhere, and the debug log
// says so once per call, not on every call.
TEST(Hooks, WithNothingInstalledCallsAreSkippedAndLoggedOncePerCall) {
    capturedBridgeLog().clear();
    const auto previous = qInstallMessageHandler(captureBridgeLog);
    pelk::playbackHooks().launch(toolkit::Json::object());
    pelk::playbackHooks().launch(toolkit::Json::object());
    toolkit::detach(pelk::windowHooks().cancelPin());
    toolkit::detach(pelk::windowHooks().cancelPin());
    EXPECT_EQ(pelk::windowHooks().createRootView(), nullptr);
    qInstallMessageHandler(previous);
    // Five calls leave three lines: the second launch and the second cancel add none.
    EXPECT_EQ(capturedBridgeLog(),
              (std::vector<std::string>{"no playback control installed: launch skipped",
                                        "no window package installed: cancel pin skipped",
                                        "no window package installed: root view skipped"}));
}

TEST(Hooks, AnInstalledImplementationReceivesTheCallsUntilRemoved) {
    auto recording = std::make_shared<LaunchRecorder>();
    pelk::setPlaybackHooks(recording);
    pelk::playbackHooks().launch(toolkit::Json{{"uid", "u"}});
    pelk::setPlaybackHooks(nullptr);
    pelk::playbackHooks().launch(toolkit::Json::object());
    // The launch made after the removal must not arrive, so the count stays at one.
    ASSERT_EQ(recording->launched.size(), 1u);
    EXPECT_EQ(recording->launched[0]["uid"], "u");
}

}  // namespace
