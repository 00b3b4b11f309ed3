#pragma once

#include <QPointer>
#include <optional>

#include "toolkit/async/subscription.h"
#include "toolkit/net/connectivity.h"
#include "toolkit/time/clock.h"
#include "vell_video_plugin/component/foundation/zenta_base_widget.h"

class QLabel;

namespace vell {

// A one-time notice that playback runs over a mobile network: at most once per
// process, for 2 s, near the bottom edge.
class ZentaNetWidget : public ZentaBaseWidget {
    Q_OBJECT
public:
    static constexpr std::int64_t kShowMs = 2000;

    ZentaNetWidget();
    ~ZentaNetWidget() override;

    bool noticeVisible() const { return m_visible; }
    // Lets the next player show the notice again (tests of one process).
    static void resetShownForTesting();

protected:
    QWidget* buildContent() override;
    void onRebuild() override;

private:
    [[nodiscard]] toolkit::Task<void> checkOnce();
    void requestNotice();

    std::optional<toolkit::ConnectivityResult> m_first;
    bool m_requested = false;
    bool m_visible = false;
    toolkit::Subscription m_changes;
    toolkit::ScopedTimer m_hide;
    QPointer<QWidget> m_box;
};

}  // namespace vell
