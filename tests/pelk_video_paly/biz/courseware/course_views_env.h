#pragma once

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/courseware/course_node.h"
#include "pelk_video_paly/biz/courseware/widget/courseware_content.h"
#include "pelk_video_paly/store/window_actions.h"
#include "pelk_video_paly/utils/image_util.h"
#include "tests/pelk_video_paly/biz/courseware/course_env.h"
#include "tests/pelk_video_paly/support/screenshot.h"
#include "toolkit/async/completer.h"
#include "toolkit/async/event_loop.h"

namespace testenv {

// The courseware's views in a window of the side panel's size, over the fake AI
// service, with the statistics the shell receives.
class CourseViewsTest : public CoursewareTest {
protected:
    static constexpr int kWidth = 354;
    static constexpr int kHeight = 640;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QTemporaryDir cache;
    // The picture source and the save dialog outlive a case: each puts back the ones it found.
    pelk::ImageUtil::Facilities facilitiesBefore = pelk::ImageUtil::facilities();

    CourseViewsTest() {
        window->resize(kWidth, kHeight);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, QColor(0x1E, 0x1F, 0x24));
        window->setPalette(palette);
        window->setAutoFillBackground(true);
        window->show();
    }
    ~CourseViewsTest() override {
        window.reset();
        pelk::ImageUtil::facilities() = facilitiesBefore;
    }

    // A page starting at `startMs`, with an image address unless it is not uploaded.
    static std::shared_ptr<pelk::CourseNode> page(const std::string& id, std::int64_t startMs,
                                                  const std::string& summary = "要点",
                                                  bool uploaded = false) {
        auto node = std::make_shared<pelk::CourseNode>();
        node->id = id;
        node->fid = uploaded ? "f_" + id : "";
        node->start = startMs;
        node->summary = summary;
        return node;
    }
    // A courseware of `count` pages, one every ten seconds from `firstMs`.
    static std::shared_ptr<pelk::CourseData> courseOf(int count, std::int64_t firstMs = 0) {
        auto data = std::make_shared<pelk::CourseData>();
        data->task = pelk::CourseTask{.taskId = "t1", .status = 2};
        pelk::CourseDetail detail;
        detail.videoFid = "v1";
        for (int i = 0; i < count; ++i)
            detail.detailList.push_back(page("p" + std::to_string(i + 1), firstMs + i * 10000));
        data->detail = std::move(detail);
        return data;
    }
    static void showCourse(std::shared_ptr<pelk::CourseData> data) {
        pelk::store().dispatch(
            pelk::CourseUpdateAction{.data = std::move(data), .panelState = pelk::CoursePanelState::content});
        toolkit::drainPosted();
    }
    static void setPanelState(pelk::CoursePanelState state, std::optional<std::string> tips = std::nullopt) {
        pelk::store().dispatch(pelk::CourseUpdateAction{.panelState = state, .errorTips = std::move(tips)});
        toolkit::drainPosted();
    }
    static void showCourseTab(bool shown = true) {
        pelk::store().dispatch(pelk::UpdateWindowStateAction{
            .style = shown ? pelk::WindowStyle::panel : pelk::WindowStyle::normal,
            .panelState = pelk::PanelState::course});
        toolkit::drainPosted();
    }

    // Page pictures from a local file instead of the drive: an address holding "missing"
    // fails to load, any other gives a grey slide.
    void usePictures() {
        const QString picture = cache.filePath("slide.png");
        QImage slide(480, 270, QImage::Format_RGB32);
        slide.fill(QColor(0x5A, 0x6B, 0x8C));
        slide.save(picture);
        pelk::ImageUtil::facilities().cachedImageFile =
            [picture](std::string url, pelk::HeaderList) -> toolkit::Task<QString> {
            // Answered from the event loop, as a download would be.
            auto answered = std::make_shared<toolkit::Completer<void>>();
            toolkit::post([answered] { answered->complete(); });
            co_await answered->future();
            if (url.find("missing") != std::string::npos) throw std::runtime_error("no such picture");
            co_return picture;
        };
    }

    std::vector<toolkit::Json> clicks(const std::string& d) { return env.stats("fact.click", "ai_ppt_" + d); }
    std::vector<toolkit::Json> exposures(const std::string& d) {
        return env.stats("fact.exposure", "ai_ppt_" + d);
    }
    // The exposures of the courseware's states, in order.
    std::vector<std::string> stateExposures() {
        std::vector<std::string> out;
        for (const auto& s : env.shell.sent()) {
            const auto& data = s.message["data"];
            if (s.message.value("event", "") != "fact.exposure") continue;
            std::string name = data.value("arg1", "");
            if (name == "ai_ppt_error") name += "_" + data["data"].value("error_type", "");
            if (name.rfind("ai_ppt_", 0) == 0) out.push_back(name.substr(7));
        }
        return out;
    }
    static void click(QWidget* widget, QPoint at = {}) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
        toolkit::drainPosted();
    }
};

// The page list of a courseware, filling the window.
class CourseContentViewsTest : public CourseViewsTest {
protected:
    pelk::CoursewareContent* content = nullptr;

    void open(std::shared_ptr<pelk::CourseData> data) {
        showCourse(std::move(data));
        content = new pelk::CoursewareContent(window.get());
        content->setGeometry(0, 0, kWidth, kHeight);
        content->show();
        toolkit::drainPosted();
    }
};

}  // namespace testenv
