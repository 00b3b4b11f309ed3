/*
 * Drives one centred spinner from player events in three ways. The event handlers update flags or
 * timers and ask for a relayout, while onRebuild() takes text and visibility from the subclass
 * through spinnerText() and spinnerShown(). Those hooks read the engine's current value afresh, so
 * a late timer cannot show a spinner that the player's state no longer calls for.
 */
#include "vell_video_plugin/component/overlays/vell_loading_widgets.h"

#include <QGridLayout>

#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

VELLSpinnerView::VELLSpinnerView() {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QWidget* VELLSpinnerView::buildContent() {
    auto* area = new QWidget();
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    m_spinner = new KitSpinner(area);
    m_spinner->hide();
    grid->addWidget(m_spinner, 0, 0, Qt::AlignCenter);
    return area;
}

// Null without a controller or an engine, so callers test it first. It points into the engine and
// is fetched again on each use, not kept.
const VideoPlayerValue* VELLSpinnerView::value() const {
    auto* engine = controller ? controller->controller() : nullptr;
    return engine ? &engine->value() : nullptr;
}

void VELLSpinnerView::onRebuild() {
    if (!m_spinner) return;
    m_spinner->setText(spinnerText());
    m_spinner->setVisible(spinnerShown());
}

void VELLLoadingInitWidget::videoEventListener(const VideoStateEvent& event) {
    if (event.eventId == "onStartLoading") {
        m_delay = toolkit::Timer::singleShot(kDelayMs, this, [this] {
            // The flag only records that the delay has passed; spinnerShown() still decides
            // whether to show.
            m_visible = true;
            relayout();
        });
    } else if (event.eventId == "onInit") {
        m_visible = false;
        relayout();
    }
}

bool VELLLoadingInitWidget::spinnerShown() const {
    // A delay that fires after "onInit" finds the player initialised and shows nothing.
    return m_visible && value() && !value()->initialized();
}

void VELLLoadingWidget::videoEventListener(const VideoStateEvent& event) {
    static const char* const kRebuildOn[] = {"onBufferEnd", "onBufferStart", "onPause", "onStart",
                                             "onStartLoading"};
    for (const auto* id : kRebuildOn)
        if (event.eventId == id) return relayout();
}

bool VELLLoadingWidget::spinnerShown() const {
    // No flag of its own: the events merely trigger a fresh look at isBuffering.
    return value() && value()->isBuffering;
}

QString VELLLoadingWidget::spinnerText() const {
    return value() ? QString::number(value()->percent) + "%" : QString();
}

void VELLPercentWidget::videoEventListener(const VideoStateEvent& event) {
    const auto& id = event.eventId;
    if (id == "onBufferStart" || id == "onStart" || id == "onBufferPercent") {
        const auto* v = value();
        // An unchanged percentage is dropped so that it does not restart the delay: two events in
        // a row at 40 set one timer, and a following 45 sets a new one.
        if (!v || v->completed || m_lastPercent == v->percent) return;
        m_lastPercent = v->percent;
        m_delay = toolkit::Timer::singleShot(kDelayMs, this, [this] {
            m_visible = true;
            relayout();
        });
    } else if (id == "onBufferEnd") {
        m_visible = false;
        relayout();
    }
}

bool VELLPercentWidget::spinnerShown() const {
    // The delay may fire after "onBufferEnd" and set m_visible again, so buffering is checked here
    // too.
    return m_visible && value() && value()->isBuffering && value()->initialized();
}

QString VELLPercentWidget::spinnerText() const {
    return value() ? QString::number(value()->percent) + "%" : QString();
}

}  // namespace vell
