#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "plugins/sim_engine/sim_engine.h"
#include "tests/support/show_until_closed.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "tests/vell_video_plugin/support/kit_test_support.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/net/connectivity.h"
#include "vell_video_plugin/component/bars/vell_mini_bottom_bar.h"
#include "vell_video_plugin/component/foundation/event_handler.h"
#include "vell_video_plugin/component/full_screen/vell_full_screen.h"
#include "vell_video_plugin/component/more/plugin_page.h"
#include "vell_video_plugin/component/overlays/zenta_net_widget.h"
#include "vell_video_plugin/component/player/zenta_player_config.h"
#include "vell_video_plugin/component/player/zenta_video_widget.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace chrome {

// Answers the connectivity check with a fixed result.
class FixedConnectivity : public toolkit::ConnectivityBackend {
public:
    explicit FixedConnectivity(toolkit::ConnectivityResult result) : m_result(result) {}
    toolkit::Task<toolkit::ConnectivityResult> checkConnectivity() override { co_return m_result; }

private:
    toolkit::ConnectivityResult m_result;
};

// Taps where a user would: on the topmost view under `pos` that takes presses.
inline void tapAt(QWidget* root, QPoint pos) {
    QWidget* target = root->childAt(pos);
    if (!target) target = root;
    const QPoint local = target->mapFrom(root, pos);
    QTest::mousePress(target, Qt::LeftButton, {}, local);
    QTest::mouseRelease(target, Qt::LeftButton, {}, local);
    toolkit::drainPosted();
}

inline void tapCentreOf(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    toolkit::drainPosted();
}

// A plug-in page, 960×540, over a kit player on the simulated engine playing a clip of
// 1:02:05; the events the player's observers get, with their "result" where there is
// one; a full-screen route that shows the page until it is closed.
class ChromePageTest : public ::testing::Test {
protected:
    ChromePageTest() {
        engine.setMedia({.durationMs = 3725000, .width = 1280, .height = 720});
        toolkit::connectivity().setBackend(
            std::make_shared<FixedConnectivity>(toolkit::ConnectivityResult::wifi));
        vell::setFullScreenRoute([this](QWidget* shown) {
            fullScreen = shown;
            return testenv::showUntilClosed(shown);
        });
        observer = player->addVideoObserver([this](const vell::VideoStateEvent& e) {
            const auto result = e.data ? e.data->text("result") : std::nullopt;
            events.push_back(result ? e.eventId + ":" + *result : e.eventId);
        });
    }
    ~ChromePageTest() override {
        delete fullScreen;
        page.reset();
        vell::setFullScreenRoute({});
        auto end = probe::observe(player->destroy());
        toolkit::drainPosted();
        player.reset();
        vell::ZentaNetWidget::resetShownForTesting();
    }

    // Opens the page; with `initialise` waits for the engine's "initialized".
    void openPage(bool initialise = true) {
        page = std::make_unique<vell::PluginPage>(player.get(), config);
        page->resize(960, 540);
        page->show();
        toolkit::drainPosted();
        if (!initialise) return;
        testenv::clock().advance(100);
        toolkit::drainPosted();
        ASSERT_TRUE(player->controller()->value().initialized());
    }
    // Opens the page and, from its mini bar, the full-screen page.
    void openFullScreen() {
        openPage();
        enterFullScreenFromTheMiniBar();
        ASSERT_TRUE(fullScreen);
    }

    template <class View>
    View* view(const std::string& id) const {
        return dynamic_cast<View*>(page->view(id));
    }
    template <class View>
    View* fullView(const std::string& id) const {
        auto* content = fullScreen ? fullScreen->findChild<vell::VELLFullScreen*>() : nullptr;
        if (!content) return nullptr;
        std::vector<vell::ZentaBaseWidget*> roots;
        for (const auto& node : content->nodes()) roots.push_back(node.baseWidget);
        return dynamic_cast<View*>(vell::findKitView(roots, id));
    }
    void enterFullScreenFromTheMiniBar() {
        auto* button = view<vell::VELLMiniBottomBar>("widgetMiniBottomBar")->fullScreenButton();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        toolkit::drainPosted();
    }
    void playerEvent(const std::string& id, const toolkit::Json& data = toolkit::Json::object()) {
        player->controller()->sendEvent({id, vell::EventData::fromJson(data)});
        toolkit::drainPosted();
    }
    std::int64_t texture() const { return *player->controller()->textureId(); }
    // Events seen since the last call, without the periodic ones.
    std::vector<std::string> takeEvents() {
        std::vector<std::string> out;
        for (auto& e : std::exchange(events, {}))
            if (e != "onPlayerValueUpdate" && e != "onProgressUpdate") out.push_back(e);
        return out;
    }

    plugins::SimEngine engine;
    std::unique_ptr<vell::ZentaPlayerController> player =
        std::make_unique<vell::ZentaPlayerController>(testkit::sourceFor("https://h/a.mp4"));
    std::shared_ptr<const vell::ZentaPlayerConfig> config = std::make_shared<const vell::ZentaPlayerConfig>(
        std::vector<vell::ZentaPlayerWidgetConfig>{{"widgetIdPlayerWidget", nullptr, {}}});
    std::unique_ptr<vell::PluginPage> page;
    QPointer<QWidget> fullScreen;
    std::vector<std::string> events;
    vell::VideoObserverId observer{};
};

// A drag as a user makes it: pressed on the topmost view at `from`, every move and the
// release going to that view, as to a grabbing one.
class Drag {
public:
    Drag(QWidget* root, QPoint from) : m_root(root), m_target(root->childAt(from)) {
        if (!m_target) m_target = root;
        QTest::mousePress(m_target, Qt::LeftButton, {}, m_target->mapFrom(root, from));
        m_at = from;
    }
    Drag& to(QPoint at) {
        m_at = at;
        QTest::mouseMove(m_target, m_target->mapFrom(m_root, at));
        toolkit::drainPosted();
        return *this;
    }
    void release() {
        QTest::mouseRelease(m_target, Qt::LeftButton, {}, m_target->mapFrom(m_root, m_at));
        toolkit::drainPosted();
    }

private:
    QWidget* m_root;
    QWidget* m_target;
    QPoint m_at;
};

}  // namespace chrome
