#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace pelk {

// Plain text wrapped to the view's width on at most a number of lines, the last one
// ending in "…" when the text goes on. It never takes the pointer.
class ClampedText : public QWidget {
    Q_OBJECT
public:
    ClampedText(const QFont& font, const QColor& color, int maxLines, QWidget* parent = nullptr);

    void setText(const QString& text);
    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    QString text() const { return m_text; }
    // The lines as drawn at the current width.
    QStringList lines() const;
    // The height of `maxLines` lines.
    int maxHeight() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
    QColor m_color;
    int m_maxLines;
    QString m_text;
};

}  // namespace pelk
