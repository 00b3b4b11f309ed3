#pragma once

#include "vell_video_plugin/component/foundation/zenta_base_widget.h"

namespace vell {

// 50 px of darkening behind a bar so that white text reads on any picture: at the top
// edge black at 30 % fading down to nothing, at the bottom edge the mirror image.
class VELLTopMaskWidget : public ZentaBaseWidget {
    Q_OBJECT
protected:
    QWidget* buildContent() override;
};

class VELLBottomMaskWidget : public ZentaBaseWidget {
    Q_OBJECT
protected:
    QWidget* buildContent() override;
};

}  // namespace vell
