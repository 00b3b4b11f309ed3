#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "pelk_video_paly/widgets/video_paly/header/hdr_mode.h"
#include "toolkit/async/task.h"

namespace pelk {

// The HDR side of a title bar: the engine's HDR status kept in the process-wide
// `HDRMode`, the badge's switch between HDR and SDR, and their toasts, statistics and
// monitoring records. `context` is the title bar; its end stops what waits.
class HeaderHdr {
public:
    // `onChanged` runs after each change of the shared mode (the hint reads it).
    HeaderHdr(QObject* context, std::function<void()> onChanged)
        : m_context(context), m_onChanged(std::move(onChanged)) {}

    // Shared by every title bar of the process.
    static HDRMode& hdrMode();

    void onHDRStatusChange(bool switchRequestHDR, bool contentSupportHDR, bool deviceSupportHDR,
                           bool readyForHDR, bool playingInHDR);
    // A new video: no badge until its status arrives.
    void onNewFile();
    // A tap on the badge or its hint.
    void handleHDREnhancementSwitch(bool hdrMode);
    // The badge was shown anew.
    static void reportExposure(bool hdrMode);
    static void reportTipsExposure();

    bool isSwitchPending() const { return m_hdrSwitchPending; }

private:
    [[nodiscard]] toolkit::Task<void> statusChanged(HDRMode mode);
    [[nodiscard]] toolkit::Task<void> requestSwitch(bool enable);

    QPointer<QObject> m_context;
    std::function<void()> m_onChanged;
    // A switch asked for from the badge waits for the engine's next status.
    bool m_hdrSwitchPending = false;
};

}  // namespace pelk
