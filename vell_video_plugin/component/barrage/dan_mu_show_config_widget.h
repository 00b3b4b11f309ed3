#pragma once

#include <QWidget>

#include "vell_video_plugin/component/barrage/barrage_show_config.h"

namespace vell {

// Hands the danmaku display settings down to the views inside it; they hear of a new
// config only when it differs from the one they have.
class DanMuShowConfigWidget : public QWidget {
    Q_OBJECT
public:
    explicit DanMuShowConfigWidget(BarrageShowConfig config, QWidget* parent = nullptr);

    const BarrageShowConfig& showConfig() const { return m_config; }
    void setShowConfig(const BarrageShowConfig& config);
    // The nearest holder around `view`, or nullptr.
    static const DanMuShowConfigWidget* of(const QWidget* view);

Q_SIGNALS:
    void showConfigChanged();

private:
    BarrageShowConfig m_config;
};

}  // namespace vell
