/*
 * Keeps one set of danmaku display settings for the widgets nested inside it. A view finds its
 * holder by climbing its parents, reads the settings there and listens for the change signal.
 */
#include "vell_video_plugin/component/barrage/dan_mu_show_config_widget.h"

namespace vell {

DanMuShowConfigWidget::DanMuShowConfigWidget(BarrageShowConfig config, QWidget* parent)
    : QWidget(parent), m_config(config) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DanMuShowConfigWidget::setShowConfig(const BarrageShowConfig& config) {
    if (config == m_config) return;
    m_config = config;
    Q_EMIT showConfigChanged();
}

const DanMuShowConfigWidget* DanMuShowConfigWidget::of(const QWidget* view) {
    // The walk starts at `view` itself, so a holder passed in is its own answer.
    for (auto* w = view; w; w = w->parentWidget())
        if (const auto* holder = qobject_cast<const DanMuShowConfigWidget*>(w)) return holder;
    return nullptr;
}

}  // namespace vell
