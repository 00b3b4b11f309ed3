#pragma once

#include <memory>

#include "toolkit/time/clock.h"
#include "toolkit/ui/tween.h"
#include "vell_video_plugin/component/foundation/zenta_base_widget.h"

namespace toolkit {
class TapRecognizer;
}

namespace vell {

// Holds the bars as its children and shows them on a tap, hiding them again 5 s later
// or on the next tap. While hidden the bars are faded out and take no input.
class VELLMiniToolPanelWidget : public ZentaBaseWidget {
    Q_OBJECT
public:
    static constexpr std::int64_t kHideMs = 5000;
    static constexpr std::int64_t kFadeMs = 400;

    VELLMiniToolPanelWidget();
    ~VELLMiniToolPanelWidget() override;

    bool needVideoEvent() const override { return true; }
    bool panelHidden() const { return m_hidden; }
    bool inactive() const { return m_inactive; }
    // The bars' opacity now (0 hidden, 1 shown).
    double opacity() const { return m_fade.value(); }

    void subWidgetWillShow(ZentaBaseWidget* sub, const std::vector<std::string>& ids) override;
    void subWidgetWillHidden(ZentaBaseWidget* sub, const std::vector<std::string>& ids) override;

    // A tap on the panel's area.
    void tap();

protected:
    void videoEventListener(const VideoStateEvent& event) override;
    void onRegisterEvent() override;
    void onRebuild() override;

private:
    void startHideTimer();
    void send(const char* eventId, const char* result = nullptr);
    void removeHandlers();
    void showChildrenWithIds(ZentaBaseWidget* sub, const std::vector<std::string>& ids, bool visible);

    bool m_hidden = true;
    bool m_inactive = false;
    toolkit::ScopedTimer m_hideTimer;
    toolkit::Tween m_fade{this, kFadeMs};
    toolkit::TapRecognizer* m_taps = nullptr;
    VideoEventCallback m_showPanel;
    VideoEventCallback m_hidePanel;
    QPointer<ZentaPlayerController> m_registeredOn;
};

}  // namespace vell
