#pragma once

#include <QPointer>

#include "vell_video_plugin/component/bars/vell_bottom_bar.h"
#include "vell_video_plugin/component/kit_ui/kit_icon_button.h"

namespace vell {

// The windowed bottom bar: time text, progress slider and the full-screen button in a
// 50 px row along the bottom edge.
class VELLMiniBottomBar : public VELLBottomBar {
    Q_OBJECT
public:
    QWidget* row() const { return m_row; }
    KitIconButton* fullScreenButton() const { return m_fullScreen; }

protected:
    QWidget* buildContent() override;
    std::optional<Duration> duration() const override;
    void refreshBar() override;

private:
    void enterFullScreen();

    QPointer<QWidget> m_row;
    QPointer<KitIconButton> m_fullScreen;
};

}  // namespace vell
