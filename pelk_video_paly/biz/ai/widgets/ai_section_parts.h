#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "toolkit/ui/tween.h"

class QHBoxLayout;
class QLabel;

namespace pelk {

struct Stat;

// A section's icon and title.
class UIVideoAITaskTitleBar : public QWidget {
    Q_OBJECT
public:
    UIVideoAITaskTitleBar(const QString& icon, const QString& title, QWidget* parent = nullptr);
};

// The disclaimer under the AI's texts, wrapping over the rest of its row.
class VideoAITips : public QWidget {
    Q_OBJECT
public:
    explicit VideoAITips(QWidget* parent = nullptr);
};

// A small text button of a section's header ("复制", "导出文稿"): its text brightens
// while the pointer is over it; the hover fill comes from the `AiDocHoverWrapper` it
// stands in.
class AiTextButton : public QWidget {
    Q_OBJECT
public:
    explicit AiTextButton(const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    bool isHovered() const { return m_hovered; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_text;
    bool m_hovered = false;
};

// "展开" / "收起" with its arrow; it keeps its own flag and reports each flip. Its
// background fades in from the left so it sits over the end of the text beneath it.
class AiExpandBtn : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 22;

    explicit AiExpandBtn(std::function<void(bool)> onChange, QWidget* parent = nullptr);

    bool expanded() const { return m_expanded; }
    QString text() const;
    void setBackground(const QColor& color) { m_background = color; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(bool)> m_onChange;
    bool m_expanded = false;
    QColor m_background;
};

// A section's sticky header: the title bar at the left and its action buttons at the
// right edge; opaque only while it is pinned at the top of the tab.
class AiSectionHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    AiSectionHeader(QWidget* titleBar, QWidget* parent = nullptr);

    // A button at the right edge, on a hover surface of its own.
    void addAction(QWidget* action);
    void setPinned(bool pinned);
    bool isPinned() const { return m_pinned; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_actions;
    bool m_pinned = false;
};

// The copy pattern of the sections: after the process-wide debounce the statistic is
// reported, the text built, and only a non-empty text goes to the clipboard with the
// toast "已复制到剪贴板". Nothing runs once `view` is gone.
void copySectionText(QWidget* view, const Stat& stat, std::function<std::string()> text);

}  // namespace pelk
