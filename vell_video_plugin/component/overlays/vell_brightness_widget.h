#pragma once

#include <optional>

#include "toolkit/async/task.h"
#include "vell_video_plugin/component/foundation/zenta_base_widget.h"

namespace vell {

// Keeps the screen brightness that full screen started with and puts it back when
// full screen ends, then leaves the full-screen page. No content.
class VELLBrightnessWidget : public ZentaBaseWidget {
    Q_OBJECT
public:
    VELLBrightnessWidget();
    bool needVideoEvent() const override { return true; }
    std::optional<double> savedBrightness() const { return m_saved; }

protected:
    void videoEventListener(const VideoStateEvent& event) override;

private:
    [[nodiscard]] toolkit::Task<void> readBrightness();

    std::optional<double> m_saved;
};

}  // namespace vell
