#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace toolkit {
class ToggleSwitch;
}

namespace pelk {

// One switch row of the settings panel: the title on the left, a small switch in the
// accent blue on the right.
class SettingPanelItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 186;
    static constexpr int kHeight = 32;
    static constexpr int kPadding = 6;

    SettingPanelItem(const QString& title, bool value, std::function<void(bool)> onChanged,
                     QWidget* parent = nullptr);

    void setValue(bool value);
    bool value() const;
    QString title() const { return m_title; }
    toolkit::ToggleSwitch* toggle() const { return m_toggle; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    toolkit::ToggleSwitch* m_toggle;
};

}  // namespace pelk
