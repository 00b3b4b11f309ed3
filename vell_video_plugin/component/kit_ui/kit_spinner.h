#pragma once

#include <QString>
#include <QWidget>

#include "toolkit/ui/tween.h"

namespace vell {

// The kit's white circular spinner, 40×40 with a 4 px stroke, optionally with a text
// centred on it. It turns only while it is on screen.
class KitSpinner : public QWidget {
    Q_OBJECT
public:
    explicit KitSpinner(QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    bool isTurning() const { return m_turn.isRepeating(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString m_text;
    toolkit::Tween m_turn{this, 1000};
};

}  // namespace vell
