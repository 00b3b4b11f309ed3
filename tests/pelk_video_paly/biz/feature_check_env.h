#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/common/show_strong_toast.h"
#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/video_actions.h"
#include "tests/pelk_video_paly/support/cloud_env.h"
#include "tests/pelk_video_paly/support/fake_shell.h"
#include "toolkit/net/connectivity.h"

namespace testenv {

// Answers the connectivity question as a test sets it.
class FixedConnectivity : public toolkit::ConnectivityBackend {
public:
    toolkit::ConnectivityResult result = toolkit::ConnectivityResult::wifi;
    toolkit::Task<toolkit::ConnectivityResult> checkConnectivity() override { co_return result; }
};

// Counts the pauses the video manager announces, and how many requests for the main
// window the shell had received at the first one: a purchase page or a folder opened
// after the pause leaves the video still.
class PauseWatch : public pelk::VideoManagerEventObserver {
public:
    explicit PauseWatch(FakeShell& shell) : m_shell(shell) { pelk::videoManager().addObserver(this); }
    ~PauseWatch() override { pelk::videoManager().removeObserver(this); }
    PauseWatch(const PauseWatch&) = delete;
    PauseWatch& operator=(const PauseWatch&) = delete;

    void onPlayStateChange(bool playing) override {
        if (playing) return;
        if (pauses++ == 0) mainWindowRequestsAtFirstPause = m_shell.requests("sys.evokeMainWindow").size();
    }

    int pauses = 0;
    std::size_t mainWindowRequestsAtFirstPause = 0;

private:
    FakeShell& m_shell;
};

// A feature check's surroundings: the fake cloud (also standing in for the AI
// service), the shell that receives the statistics, and a current video.
class FeatureCheckEnv {
public:
    CloudEnv cloud;
    FakeShell shell;
    std::shared_ptr<FixedConnectivity> connection = std::make_shared<FixedConnectivity>();

    explicit FeatureCheckEnv(const std::string& fid = "v1") {
        cloud.installFixtures();
        toolkit::connectivity().setBackend(connection);
        pelk::store().dispatch(pelk::UpdateFileInfoAction{.fid = fid});
    }
    ~FeatureCheckEnv() { shell.answerAll(); }

    // Runs a thunk of the application store to its end.
    template <class Thunk>
    void dispatch(Thunk thunk) {
        auto outcome = runOnCloud(pelk::store().dispatch(std::move(thunk)));
        shell.answerAll();
        if (outcome->error) std::rethrow_exception(outcome->error);
    }

    // The data of the statistics sent to the shell as `event` ("fact.click",
    // "fact.exposure", "fact.others") named `arg1`.
    std::vector<toolkit::Json> stats(const std::string& event, const std::string& arg1) {
        std::vector<toolkit::Json> out;
        for (const auto& s : shell.sent()) {
            const auto& data = s.message["data"];
            if (s.message.value("event", "") == event && data.value("arg1", "") == arg1)
                out.push_back(data["data"]);
        }
        return out;
    }
    // The requests the AI service received on `path`.
    std::vector<fake_cloud::HttpRequest> aiRequests(const std::string& path) const {
        return cloud.server.requestsTo(path);
    }

    // How many purchase pages the shell has been asked to open so far.
    std::size_t payRequests() { return shell.requests("sys.evokeMainWindow").size(); }
    // After a refusal: exactly one purchase page opened since `before`, with `pay` as its
    // data, or none when `pay` is empty.
    void expectPayRequest(std::size_t before, const std::optional<toolkit::Json>& pay) {
        const auto pays = shell.requests("sys.evokeMainWindow");
        ASSERT_EQ(pays.size() - before, pay ? 1u : 0u);
        if (pay) {
            EXPECT_EQ(pays.back()["data"].dump(), pay->dump());
        }
    }
};

// The failure toast a refused request leaves on screen, when one is expected.
inline void expectFailToast(const std::optional<std::string>& text) {
    if (!text) return;
    const auto toast = pelk::Toast::instance().current();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text, *text);
    EXPECT_EQ(toast->icon, pelk::kToastFailIcon);
}

}  // namespace testenv
