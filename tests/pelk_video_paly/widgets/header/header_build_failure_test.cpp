#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/widgets/video_paly/header/header.h"
#include "tests/high_available/support/monitor_env.h"
#include "tests/support/test_env.h"
#include "toolkit/core/error_handler.h"
#include "toolkit/ui/error_view.h"

namespace {

using Records = std::vector<std::pair<std::string, std::string>>;

// The window's title bar with the monitor running over an error-view builder and an
// error handler installed before it, as feature code installs them.
class HeaderBuildFailure : public ::testing::Test {
protected:
    void SetUp() override {
        toolkit::setErrorHandler([this](const toolkit::ErrorDetails& d) { handled.push_back(d.text()); });
        toolkit::setErrorViewBuilder([](const toolkit::ErrorDetails& d, QWidget* parent) -> QWidget* {
            return new QLabel(QString::fromStdString("出错: " + d.text()), parent);
        });
        monitorenv::monitor().init({});
        monitorenv::pushPage("/");
        window.resize(1200, 678);
        header = new pelk::Header(&window);
        header->setGeometry(0, 0, 1200, 54);
        window.show();
    }
    void TearDown() override {
        monitorenv::settlePageTimers();
        toolkit::setErrorHandler(savedHandler);
        toolkit::setErrorViewBuilder(savedBuilder);
    }
    Records errors() {
        Records out;
        for (const auto& r : records.records("fluerr")) out.emplace_back(r["w_type"], r["w_msg"]);
        return out;
    }

    const toolkit::ErrorHandler savedHandler = toolkit::errorHandler();
    const toolkit::ErrorViewBuilder savedBuilder = toolkit::errorViewBuilder();
    std::vector<std::string> handled;
    monitorenv::RecordsFile records;
    QWidget window;
    pelk::Header* header = nullptr;
};

// The file's information arriving before its media source is a programming error in
// the row's build (it cannot tell whether the file is a share preview): the bar shows the
// error view in its place and the monitor records it as an error view.
TEST_F(HeaderBuildFailure, ABuildThatThrowsShowsTheEarlierErrorViewOverTheBarAndIsRecorded) {
    ASSERT_EQ(toolkit::errorViewOf(header), nullptr);
    const std::string message = "the video manager has no media source before launch";

    pelk::videoManager().fileInfo = pelk::FileInfo{};
    pelk::store().dispatch(pelk::ToolbarShowAction{.hoverOff = true});
    testenv::clock().flush();

    auto* shown = qobject_cast<QLabel*>(toolkit::errorViewOf(header));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), QString::fromStdString("出错: " + message));
    EXPECT_EQ(shown->geometry(), header->rect());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(errors(), (Records{{"2", "Error|" + message}, {"0", "ErrorWidget|" + message}}));
    EXPECT_EQ(handled, std::vector<std::string>{message});

    // Once the row can build again, the bar comes back.
    pelk::videoManager().fileInfo.reset();
    pelk::store().dispatch(pelk::ToolbarShowAction{.hoverOff = false});
    testenv::clock().flush();
    EXPECT_EQ(toolkit::errorViewOf(header), nullptr);
}

}  // namespace
