#include "pelk_video_paly/widgets/launch_time_report.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cmath>

#include "pelk_video_paly/args.h"
#include "pelk_video_paly/brel/brel.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/widgets/launch_start_time.h"
#include "toolkit/core/platform_profile.h"
#include "toolkit/time/clock.h"

namespace pelk {
namespace {

// Waits for the first paint of its widget, then reports once after that paint is done.
class FirstPaintWatcher : public QObject {
public:
    explicit FirstPaintWatcher(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        watched->removeEventFilter(this);
        // After the frame: the paint in progress finishes first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                sendLaunchTime();
                deleteLater();
            },
            Qt::QueuedConnection);
        return false;
    }
};

}  // namespace

void reportLaunchTime(QWidget* window) {
    new FirstPaintWatcher(window);
}

void sendLaunchTime() {
    const double cost = CommonUtil::currentTimeMillis() - launchStartTime();
    Monitor record;
    record.msg = "启动耗时";
    record.code = BrelCode::launch;
    record.cost = cost;
    // The version of the runtime the window runs on.
    record.c1 = std::string(qVersion());
    record.c2 = args().get("t0").value_or("");
    if (!(std::isfinite(cost) && cost > 0)) {
        Brel::fail(record);
        return;
    }
    if (toolkit::platformProfile().timing == toolkit::Flavour::windows) {
        // The cost stays the one measured now, before the wait.
        toolkit::Timer::singleShot(kLaunchReportDelayMs, [record] { Brel::success(record); });
        return;
    }
    Brel::success(record);
}

}  // namespace pelk
