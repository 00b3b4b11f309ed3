#pragma once

#include <QPointer>

#include "vell_video_plugin/component/bars/vell_bottom_bar.h"
#include "vell_video_plugin/component/kit_ui/kit_icon_button.h"

class QVBoxLayout;

namespace vell {

// The full-screen bottom bar: the progress slider above a row of play/pause, time
// text and the exit-full-screen button.
class VELLFullBottomBar : public VELLBottomBar {
    Q_OBJECT
public:
    QWidget* column() const { return m_column; }
    KitIconButton* playButton() const { return m_play; }
    KitIconButton* exitButton() const { return m_exit; }

protected:
    QWidget* buildContent() override;
    std::optional<Duration> duration() const override;
    void refreshBar() override;

private:
    QPointer<QWidget> m_column;
    QVBoxLayout* m_columnLayout = nullptr;
    QPointer<KitIconButton> m_play;
    QPointer<KitIconButton> m_exit;
};

}  // namespace vell
