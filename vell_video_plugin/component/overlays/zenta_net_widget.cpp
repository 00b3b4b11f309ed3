/*
 * Warns the viewer about mobile data with a label laid over the player. The constructor starts one
 * connectivity check and also listens for changes; both paths meet in requestNotice, where one
 * flag per widget and one per process decide whether the label appears. A timer then takes it down
 * again.
 */
#include "vell_video_plugin/component/overlays/zenta_net_widget.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vell {

namespace {

bool& noticeShownInProcess() {
    static bool shown = false;
    return shown;
}

}  // namespace

void ZentaNetWidget::resetShownForTesting() {
    noticeShownInProcess() = false;
}

ZentaNetWidget::ZentaNetWidget() {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    toolkit::detach(checkOnce());
    m_changes = toolkit::connectivity().onConnectivityChanged([this](toolkit::ConnectivityResult result) {
        // m_first is empty until checkOnce has its answer and is not updated by later changes, so
        // a switch to mobile counts only when that first answer was wifi.
        if (result == toolkit::ConnectivityResult::mobile && m_first == toolkit::ConnectivityResult::wifi)
            requestNotice();
    });
}

ZentaNetWidget::~ZentaNetWidget() {
    m_changes.cancel();
}

toolkit::Task<void> ZentaNetWidget::checkOnce() {
    const QPointer<ZentaNetWidget> self(this);
    auto asked = toolkit::connectivity().checkConnectivity();
    const auto result = co_await std::move(asked);
    // The widget may be destroyed while the check is pending; no member may be touched before this
    // test.
    if (!self) co_return;
    m_first = result;
    if (result == toolkit::ConnectivityResult::mobile) requestNotice();
}

void ZentaNetWidget::requestNotice() {
    if (m_requested) return;
    m_requested = true;
    // m_requested is already set here, so a widget that finds the notice used up does not try
    // again.
    if (noticeShownInProcess()) return;
    noticeShownInProcess() = true;
    m_visible = true;
    relayout();
    m_hide = toolkit::Timer::singleShot(kShowMs, this, [this] {
        m_visible = false;
        relayout();
    });
}

QWidget* ZentaNetWidget::buildContent() {
    auto* area = new QWidget();
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 60);
    column->addStretch();
    m_box = new QLabel(QStringLiteral("当前为移动网络，请注意流量消耗"), area);
    m_box->setStyleSheet(
        "QLabel { background: rgba(0, 0, 0, 66); color: white; font-size: 16px; border-radius: 4px;"
        " padding: 4px 8px; }");
    column->addWidget(m_box, 0, Qt::AlignHCenter);
    return area;
}

void ZentaNetWidget::onRebuild() {
    if (m_box) m_box->setVisible(m_visible && !isHidden);
}

}  // namespace vell
