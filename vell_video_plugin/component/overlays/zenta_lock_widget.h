#pragma once

#include <QPointer>
#include <cstdint>

#include "toolkit/time/clock.h"
#include "toolkit/ui/tween.h"
#include "vell_video_plugin/component/foundation/zenta_base_widget.h"
#include "vell_video_plugin/component/kit_ui/kit_icon_button.h"

namespace vell {

// The locked screen: while locked a layer over the player that takes every tap and
// drag, with the lock icon and a thin progress line that a tap fades in and out. The
// icon unlocks.
class ZentaLockWidget : public ZentaBaseWidget {
    Q_OBJECT
public:
    static constexpr std::int64_t kHideMs = 5000;

    ZentaLockWidget();
    ~ZentaLockWidget() override;

    bool needVideoEvent() const override { return true; }
    bool locked() const { return m_locked; }
    bool iconHidden() const { return m_iconHidden; }
    std::int64_t position() const { return m_position; }
    // The played fraction the line shows; none when it is not drawn.
    std::optional<double> lineFraction() const;
    KitIconButton* lockIcon() const { return m_icon; }

    // A tap on the layer, and the lock icon's.
    void tapLayer();
    void unlock();

protected:
    QWidget* buildContent() override;
    void videoEventListener(const VideoStateEvent& event) override;
    void onRegisterEvent() override;
    void onRebuild() override;

private:
    class Layer;
    void lock();
    void registerShowLock();

    bool m_locked = false;
    bool m_iconHidden = false;
    std::int64_t m_position = 0;
    toolkit::ScopedTimer m_hideTimer;
    toolkit::Tween m_fade;
    QPointer<Layer> m_layer;
    QPointer<KitIconButton> m_icon;
    VideoEventCallback m_showLock;
    QPointer<ZentaPlayerController> m_registeredOn;
};

// The lock button among the full-screen bars.
class ZentaUnLockWidget : public ZentaBaseWidget {
    Q_OBJECT
public:
    bool needVideoEvent() const override { return true; }
    KitIconButton* button() const { return m_button; }
    void lock();

protected:
    QWidget* buildContent() override;

private:
    QPointer<KitIconButton> m_button;
};

// Holds the tool panel and the lock layer, and hides the one while the other shows.
class ZentaLockControlWidget : public ZentaBaseWidget {
    Q_OBJECT
public:
    void subWidgetWillShow(ZentaBaseWidget* sub, const std::vector<std::string>& ids) override;
    void subWidgetWillHidden(ZentaBaseWidget* sub, const std::vector<std::string>& ids) override;
};

}  // namespace vell
