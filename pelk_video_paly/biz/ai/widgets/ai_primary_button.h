#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace pelk {

// The blue action button of the AI tab's screens ("立即生成", "立即重试"), a pill of the
// size it is given, optionally with a badge on its top right corner.
class AiPrimaryButton : public QWidget {
    Q_OBJECT
public:
    static const QColor kColor;
    static constexpr int kBadgeWidth = 48;
    static constexpr int kBadgeHeight = 18;

    AiPrimaryButton(const QString& text, QSize size, int fontPixels, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    // An asset drawn over the top right corner; empty draws none.
    void setCornerBadge(const QString& asset);
    QString cornerBadge() const { return m_badge; }
    QRect badgeRect() const { return {width() - kBadgeWidth, 0, kBadgeWidth, kBadgeHeight}; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_text;
    QString m_badge;
    bool m_hovered = false;
};

}  // namespace pelk
