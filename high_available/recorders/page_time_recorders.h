#pragma once

#include <memory>

#include "high_available/page_info.h"
#include "high_available/stages.h"

namespace ha {

// The page's start as the toolkit sees it: the moment of its route push.
class StartTimeRecorder : public BaseRecorder {
public:
    StartTimeRecorder();
    void onReceivedEvent(const std::shared_ptr<BaseEvent>& event) override;
};

// The window's start as the native side reports it, asked at each route push.
class NativeStartTimeRecorder : public BaseRecorder {
public:
    NativeStartTimeRecorder();
    ~NativeStartTimeRecorder() override { *m_alive = false; }
    void onReceivedEvent(const std::shared_ptr<BaseEvent>& event) override;

private:
    // Lets an answer that comes after the recorder has gone find it gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The end of the first frame after a route push.
class FirstPaintTimeRecorder : public BaseRecorder {
public:
    FirstPaintTimeRecorder();
    void onReceivedEvent(const std::shared_ptr<BaseEvent>& event) override;

private:
    std::shared_ptr<PageInfoData> m_page;
    bool m_waiting = false;
    bool m_renderAnnounced = false;
};

// The end of the first frame after a route push that shows content.
class FirstContentfulPaintTimeRecorder : public BaseRecorder {
public:
    FirstContentfulPaintTimeRecorder();
    void onReceivedEvent(const std::shared_ptr<BaseEvent>& event) override;

private:
    std::shared_ptr<PageInfoData> m_page;
    bool m_waiting = false;
};

// Remembers the last route event; nothing in this app ends a measurement by hand.
class CustomEndTimeRecorder : public BaseRecorder {
public:
    CustomEndTimeRecorder();
    void onReceivedEvent(const std::shared_ptr<BaseEvent>& event) override;

private:
    std::shared_ptr<BaseEvent> m_lastRoute;
};

}  // namespace ha
