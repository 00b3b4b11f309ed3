#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

namespace pelk {

// A dialog's button: its text centred in bold 14 pt on a white, slightly translucent
// rounded box with a thin border and a soft shadow.
class ActionButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPaddingX = 22;
    static constexpr int kPaddingY = 10;

    ActionButton(const QString& text, const QColor& color, std::function<void()> onTap,
                 QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QColor color() const { return m_color; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color;
};

}  // namespace pelk
