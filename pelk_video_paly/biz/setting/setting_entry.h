#pragma once

#include <QPointer>
#include <QWidget>

#include "toolkit/async/task.h"

namespace pelk {

class Popover;

// The settings button of the control bar: the gear, whose hover opens the settings
// panel and keeps the controls shown while it is open.
class SettingEntry : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIconSize = 32;
    static constexpr int kLeftMargin = 10;

    explicit SettingEntry(QWidget* parent = nullptr);

    Popover* popover() const { return m_popover; }
    QSize sizeHint() const override { return {kLeftMargin + kIconSize, kIconSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] static toolkit::Task<void> opened(QPointer<SettingEntry> self);

    Popover* m_popover;
};

}  // namespace pelk
