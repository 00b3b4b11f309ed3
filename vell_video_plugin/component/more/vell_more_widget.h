#pragma once

#include <QPointer>
#include <QPushButton>

#include "toolkit/ui/tween.h"
#include "vell_video_plugin/component/foundation/zenta_base_widget.h"

namespace vell {

// The more menu: a panel of six entries at the right edge, opened by "showMore" on the
// player's event bus. One entry goes on playing in a plug-in page.
class VELLMoreWidget : public ZentaBaseWidget {
    Q_OBJECT
public:
    static constexpr std::int64_t kFadeMs = 400;

    VELLMoreWidget();
    ~VELLMoreWidget() override;

    double opacity() const { return m_fade.value(); }
    // The entry of `label`, or none.
    QPushButton* entry(const QString& label) const;
    QWidget* panel() const { return m_panel; }

protected:
    QWidget* buildContent() override;
    void onRegisterEvent() override;
    void onRebuild() override;

private:
    void showMenu();
    void closeMenu();
    void continueInPluginPage();
    void removeHandler();

    toolkit::Tween m_fade{this, kFadeMs};
    QPointer<QWidget> m_area;
    QPointer<QWidget> m_panel;
    VideoEventCallback m_showMore;
    QPointer<ZentaPlayerController> m_registeredOn;
};

}  // namespace vell
