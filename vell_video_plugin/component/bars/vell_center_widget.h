#pragma once

#include <QPointer>

#include "vell_video_plugin/component/foundation/zenta_base_widget.h"
#include "vell_video_plugin/component/kit_ui/kit_icon_button.h"

namespace vell {

// The play/pause button in the middle, shown once the player is initialised and
// while it is not buffering.
class VELLCenterWidget : public ZentaBaseWidget {
    Q_OBJECT
public:
    bool needVideoEvent() const override { return true; }
    KitIconButton* button() const { return m_button; }

protected:
    QWidget* buildContent() override;
    void videoEventListener(const VideoStateEvent& event) override;
    void onRebuild() override;

private:
    QPointer<KitIconButton> m_button;
};

}  // namespace vell
