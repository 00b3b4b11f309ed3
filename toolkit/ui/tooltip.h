#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QString>

#include "toolkit/time/clock.h"
#include "toolkit/ui/overlay_host.h"

class QWidget;

namespace toolkit {

struct TooltipStyle {
    QFont font;
    QColor text = Qt::white;
    QColor background = QColor(0x22, 0x22, 0x22, 0xE6);
    qreal cornerRadius = 4;
    QMargins padding{8, 4, 8, 4};
    // Between the anchor's bottom edge and the tip.
    int gap = 4;
    // Resting time of the pointer before the tip shows.
    std::int64_t waitMs = 500;
};

// A line of plain text under its anchor while the pointer rests on it, on the window's
// overlay host (so it is not clipped by the anchor's parents) and passing every click
// through. It goes when the pointer leaves or presses, or the anchor hides or dies.
class Tooltip : public QObject {
    Q_OBJECT
public:
    // Attached to `anchor`: its child, ending with it.
    Tooltip(QWidget* anchor, QString text, TooltipStyle style = {});
    ~Tooltip() override;

    void setText(QString text);
    QString text() const { return m_text; }
    void show();
    void hide();
    bool isShown() const { return m_entry.isOnScreen(); }
    // The shown tip, for tests.
    QWidget* tip() const { return m_entry.content(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_anchor;
    QString m_text;
    TooltipStyle m_style;
    OverlayEntry m_entry;
    ScopedTimer m_wait;
};

}  // namespace toolkit
