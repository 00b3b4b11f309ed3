#pragma once

#include <QWidget>
#include <functional>

namespace pelk {

// Wraps a view and reports its exposure once each time it is shown in its parent (put
// on screen, or shown again after being hidden); rebuilding it with another child or
// callback reports nothing, and neither does its window being shown again.
class ExposureWidget : public QWidget {
    Q_OBJECT
public:
    explicit ExposureWidget(std::function<void()> onExposure, QWidget* child = nullptr,
                            QWidget* parent = nullptr);

    // A rebuild: the new child replaces the old one, the callback is kept for the next
    // showing.
    void setChild(QWidget* child);
    void setOnExposure(std::function<void()> onExposure) { m_onExposure = std::move(onExposure); }
    QWidget* child() const { return m_child; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void()> m_onExposure;
    QWidget* m_child = nullptr;
};

}  // namespace pelk
