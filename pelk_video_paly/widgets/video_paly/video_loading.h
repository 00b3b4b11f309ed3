#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "pelk_video_paly/stat/event_bus.h"
#include "toolkit/time/clock.h"

namespace pelk {

class Loading;

// The buffering spinner over the video: shown when buffering lasts 1 s, hidden when it
// ends or the engine (re)initialises, and shown at once on an engine error, which is
// logged for monitoring. It never takes the pointer.
class VideoLoading : public QWidget {
    Q_OBJECT
public:
    static constexpr std::int64_t kShowAfterMs = 1000;

    // `shown` is read once, here; the caption on every `setCaption`.
    VideoLoading(bool shown, const QString& caption, QWidget* parent = nullptr);
    ~VideoLoading() override;

    void setCaption(const QString& caption);
    bool isLoading() const;
    Loading* ring() const { return m_ring; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onBufferStart();
    void onBufferEnd();
    void onError(const std::any& error);
    void setLoading(bool loading);

    Loading* m_ring;
    toolkit::ScopedTimer m_showTimer;
    std::vector<EventBus::Registration> m_registrations;
};

// The engine's error as text for the monitoring log.
std::string engineErrorText(const std::any& error);

}  // namespace pelk
