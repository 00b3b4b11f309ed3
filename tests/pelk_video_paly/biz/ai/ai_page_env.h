#pragma once

#include <QTest>
#include <memory>

#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "pelk_video_paly/biz/ai/widgets/video_ai_summary_page.h"
#include "tests/pelk_video_paly/biz/ai/ai_sections_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/async/event_loop.h"

namespace testenv {

// The AI summary page in a window of the side panel's width, against the fake AI
// service. It starts on a decided status (`dataRequesting`), where opening the tab
// asks nothing of the service, so that each case sets the status it needs.
class AiPageTest : public AISummaryTest {
protected:
    static constexpr int kWidth = 354;
    static constexpr int kHeight = 760;

    std::unique_ptr<QWidget> window;
    pelk::VideoAiSummaryPage* page = nullptr;

    AiPageTest() { putInStore({.pageStatus = pelk::AISummaryPageStatus::dataRequesting}); }
    ~AiPageTest() override {
        window.reset();
        // A toast a case left on screen ends with it.
        clock().advance(pelk::Toast::kDefaultLifetimeMs + 1000);
        env.shell.answerAll();
    }

    void openPage() {
        window = std::make_unique<QWidget>();
        window->resize(kWidth, kHeight);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, QColor(0x1E, 0x1F, 0x24));
        window->setPalette(palette);
        window->setAutoFillBackground(true);
        page = new pelk::VideoAiSummaryPage(window.get());
        page->setGeometry(0, 0, kWidth, kHeight);
        window->show();
        toolkit::drainPosted();
    }
    static void setStatus(pelk::AISummaryPageStatus status) { putInStore({.pageStatus = status}); }
    template <class Screen>
    Screen* screenAs() const {
        return qobject_cast<Screen*>(page->screen());
    }
    static void click(QWidget* w, QPoint at = {}) {
        QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
        toolkit::drainPosted();
    }
    // Real replies come while the clock stands still, until `done` holds.
    static void settle(const std::function<bool()>& done) { detail::settleOnRealEvents(done, 10000); }
    std::size_t count(const char* event, const char* arg1) { return env.stats(event, arg1).size(); }
};

}  // namespace testenv
