/*
 * Shows a button whose presence and tooltip follow the store, and turns its tap into opening or
 * closing the summary tab. `build` sizes the widget and shows or hides the exposure wrapper around
 * the button, which is what leads to the display report. `handleEntryClicked` gets the open flag
 * as it stood at the tap and reports the click after its store work.
 */
#include "pelk_video_paly/widgets/video_paly/toolbar/ai_entry.h"

#include <QPainter>

#include "pelk_video_paly/biz/ai/ai_summary_tab.h"
#include "pelk_video_paly/biz/courseware/course_thunks.h"
#include "pelk_video_paly/biz/series/exposure_widget.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/component/icon_button.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/config/cms_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/widgets/video_paly/side_panel/current_media.h"
#include "toolkit/ui/tap_recognizer.h"
#include "toolkit/ui/tooltip.h"

namespace pelk {
namespace {

constexpr double kAiLabelPoints = 13;

// The label, centred; the whole button takes the tap.
class AiEntryButton : public QWidget {
public:
    AiEntryButton() {
        setFixedSize(AiEntry::kSize);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Qt::white);
        painter.setFont(textFont(kAiLabelPoints));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("AI总结"));
    }
};

// Only a boolean false turns the entry off; a value of another type counts like an absent one, and
// `get` is not reached for it.
bool entrySwitchOn() {
    const auto value = CMSService::shared().getValue(AiEntry::kEnableKey, CMSService::ValueType::boolean);
    // Absent, the entry is on.
    return !value || !value->is_boolean() || value->get<bool>();
}

toolkit::Json aiStatArgs() {
    // The keys set below replace any `c` and `d` among the video's own arguments.
    toolkit::Json args = videoManager().statBizArgs();
    args["c"] = "function";
    args["d"] = "ai";
    return args;
}

}  // namespace

AiEntry::VM AiEntry::viewModelOf(const AppState& state) {
    return {
        .show = entrySwitchOn() && !state.video.fid.empty() && !currentIsSharePreview(),
        .open = state.window.style == WindowStyle::panel && state.window.panelState == PanelState::document};
}

AiEntry::AiEntry(QWidget* parent)
    : QWidget(parent),
      m_button(new AiEntryButton),
      m_exposure(
          new ExposureWidget([] { bridge4app().exposure("ai_display", aiStatArgs()); }, m_button, this)),
      m_tooltip(new toolkit::Tooltip(m_button, QStringLiteral("AI总结"), IconButton::tooltipStyle())) {
    // Starting hidden makes the first build with `show` set a change of visibility, and so an
    // appearance to report.
    m_exposure->hide();
    m_exposure->setGeometry(QRect(QPoint(), kSize));
    auto* taps = new toolkit::TapRecognizer(m_button);
    taps->onTap([this](QPoint) { toolkit::detach(handleEntryClicked(viewModel().open)); });
    m_vm.connect(store(), &AiEntry::viewModelOf, [this](const VM& vm) { build(vm); });
}

QWidget* AiEntry::button() const {
    // The wrapper is asked because it carries the visibility; the button itself is not hidden
    // here.
    return m_exposure->isHidden() ? nullptr : m_button;
}

void AiEntry::build(const VM& vm) {
    // Without the button the widget shrinks to nothing, so it takes no width of its own in the
    // control bar.
    setFixedSize(vm.show ? kSize : QSize(0, 0));
    // Showing the wrapper again is a new appearance, reported once; a rebuild is not.
    if (vm.show != !m_exposure->isHidden()) m_exposure->setVisible(vm.show);
    if (!vm.show) m_tooltip->hide();
    m_tooltip->setText(vm.open ? QStringLiteral("退出AI总结") : QStringLiteral("AI总结"));
}

// Being static and taking `open` by value, the coroutine uses no member and can finish after the
// widget is gone.
toolkit::Task<void> AiEntry::handleEntryClicked(bool open) {
    if (!open) {
        // Both forced entries are awaited before the summary is opened, so its tab is already
        // offered by then. The opening itself is detached: the click is reported without waiting
        // for it to finish.
        co_await store().dispatch(forceOpenCourseEntry());
        co_await store().dispatch(forceOpenAISummary());
        toolkit::detach(store().dispatch(openAISummary()));
    } else {
        const UpdateWindowStateAction toNormal{.style = WindowStyle::normal};
        co_await store().dispatch(updateWindowState(toNormal));
    }
    bridge4app().click("ai_click", aiStatArgs());
}

}  // namespace pelk
