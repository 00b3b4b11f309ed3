#pragma once

#include <functional>

#include "toolkit/ui/single_child_host.h"

namespace pelk {

// Wraps a view and reports its exposure once each time it is shown in its parent (put
// on screen, or shown again after being hidden); rebuilding it with another child or
// callback reports nothing, and neither does its window being shown again.
class ExposureWidget : public toolkit::SingleChildHost {
    Q_OBJECT
public:
    explicit ExposureWidget(std::function<void()> onExposure, QWidget* child = nullptr,
                            QWidget* parent = nullptr);

    // A rebuild (`setChild` with a new child, or a new callback) reports nothing; the
    // callback is kept for the next showing.
    void setOnExposure(std::function<void()> onExposure) { m_onExposure = std::move(onExposure); }

protected:
    bool event(QEvent* event) override;

private:
    std::function<void()> m_onExposure;
};

}  // namespace pelk
