#pragma once

#include <QLabel>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "vell_video_plugin/component/foundation/zenta_base_widget.h"

namespace vell {

// A counter a host hands the timer slot, registered on the player under "widgetTimer".
// Each change of the counter calls the registered callbacks.
class TimerController : public ZentaBaseController {
public:
    int counter() const { return m_counter; }
    void setCounter(int counter);
    void addTimerCallback(std::function<void()> callback) { m_callbacks.push_back(std::move(callback)); }

private:
    int m_counter = 0;
    std::vector<std::function<void()>> m_callbacks;
};

// The timer slot: shows the counter of the player's timer controller, when a host gave
// one; nothing otherwise.
class CustomTimer : public ZentaBaseWidget {
    Q_OBJECT
public:
    CustomTimer();
    QLabel* counterText() const { return m_text; }

protected:
    QWidget* buildContent() override;
    void onRegisterEvent() override;
    void onRebuild() override;

private:
    std::shared_ptr<TimerController> m_timer;
    QPointer<QLabel> m_text;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace vell
