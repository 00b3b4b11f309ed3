#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "toolkit/ui/tooltip.h"

namespace pelk {

// An asset icon filling a square tap target: tinted when a colour is given, with a
// tooltip in white on translucent black when it has a text.
class IconButton : public QWidget {
    Q_OBJECT
public:
    struct Style {
        int size = 32;
        std::optional<QColor> tint;
        // No tooltip when empty.
        QString tooltip;
    };

    IconButton(const QString& icon, Style style, std::function<void()> onTap, QWidget* parent = nullptr);

    // White 12 pt on black at 41 %, corners rounded 4 px.
    static toolkit::TooltipStyle tooltipStyle();

    void setIcon(const QString& icon);
    // The asset path as the screens name it.
    QString icon() const { return m_icon; }
    void setTooltipText(const QString& text);
    // None when made without a text.
    toolkit::Tooltip* tooltip() const { return m_tooltip; }
    QSize sizeHint() const override { return {m_style.size, m_style.size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    Style m_style;
    toolkit::Tooltip* m_tooltip = nullptr;
};

}  // namespace pelk
