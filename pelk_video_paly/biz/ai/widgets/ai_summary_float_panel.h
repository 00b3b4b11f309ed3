#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "toolkit/ui/overlay_host.h"

namespace pelk {

class AiDocHoverWrapper;

enum class DocFloatEvent { backTop, backPlay };

// A small square card with an icon; while the pointer is over it, its tip hangs above
// it, centred, on the window's overlay host so that nothing clips it.
class AiSummaryFloatButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 32;
    static constexpr int kTipFontPixels = 12;
    static constexpr int kTipHeight = 22;
    static constexpr int kTipGap = 4;

    AiSummaryFloatButton(std::function<void()> onClick, const QString& icon, const QString& tip,
                         QWidget* parent = nullptr);

    bool tipShown() const { return m_tipShown; }
    QString tipText() const { return m_tip; }
    // The tip on screen, null while it is not shown.
    QWidget* tip() const { return m_entry.content(); }
    // Where the tip's left edge stands from the button's: (32 − text width) / 2.
    double tipLeft() const;
    // The icon over the card, on the hover surface that highlights it.
    QWidget* face() const;
    AiDocHoverWrapper* surface() const { return m_surface; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setTipShown(bool shown);

    std::function<void()> m_onClick;
    QString m_tip;
    AiDocHoverWrapper* m_surface;
    bool m_tipShown = false;
    toolkit::OverlayEntry m_entry;
};

// "回到顶部" and "返回播放位置" side by side.
class AiSummaryFloatPanel : public QWidget {
    Q_OBJECT
public:
    explicit AiSummaryFloatPanel(std::function<void(DocFloatEvent)> onEvent, QWidget* parent = nullptr);

    AiSummaryFloatButton* backTop() const { return m_backTop; }
    AiSummaryFloatButton* backPlay() const { return m_backPlay; }

private:
    AiSummaryFloatButton* m_backTop;
    AiSummaryFloatButton* m_backPlay;
};

}  // namespace pelk
