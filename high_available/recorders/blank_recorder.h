#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "high_available/stages.h"
#include "toolkit/time/clock.h"

namespace ha {

// A pushed page that, three seconds later, still draws no image, no text and no video
// is reported as a blank page.
class BlankRecorder : public BaseRecorder {
public:
    static constexpr std::int64_t kCheckDelayMs = 3000;

    BlankRecorder();
    void onReceivedEvent(const std::shared_ptr<BaseEvent>& event) override;

private:
    void check();

    toolkit::ScopedTimer m_check;
    QPointer<QWidget> m_root;
};

}  // namespace ha
