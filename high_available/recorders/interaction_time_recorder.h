#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "high_available/page_info.h"
#include "high_available/stages.h"
#include "toolkit/time/clock.h"
#include "toolkit/time/stopwatch.h"

namespace ha {

// When a pushed page became interactive: the first frame that covers most of the
// window, or, after a second without frames, the last frame when it showed content.
class InteractionTimeRecorder : public BaseRecorder {
public:
    explicit InteractionTimeRecorder(std::int64_t quietMs);
    void onReceivedEvent(const std::shared_ptr<BaseEvent>& event) override;

private:
    void onEndFrame(QWidget* root);
    void finishByQuiet();
    void finishByCoverage();
    void sendResult(std::int64_t momentMs);
    void stopRecording();

    std::int64_t m_quietMs;
    bool m_recording = false;
    bool m_resultSent = false;
    std::int64_t m_lastFrameMs = 0;
    toolkit::Stopwatch m_stopwatch;
    toolkit::ScopedTimer m_quietTimer;
    std::shared_ptr<PageInfoData> m_page;
    QPointer<QWidget> m_root;
};

}  // namespace ha
