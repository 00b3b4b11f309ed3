#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

namespace toolkit {
class HoverArea;
}

namespace pelk {

// A flat button around a child (a row of the play list, a speed): its background is
// the hover colour under the pointer unless it is selected, and the text inside takes
// the button's foreground, blue while hovered or selected and grey otherwise.
class AudioPlayerHover : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kActiveForeground{0x0D, 0x53, 0xFF};
    static inline const QColor kForeground{0x52, 0x56, 0x5E};

    AudioPlayerHover(std::function<void()> onTap, QColor hoverColor, QColor normalColor,
                     bool selected = false, QWidget* parent = nullptr);

    // The parent's rebuild.
    void setColors(QColor hoverColor, QColor normalColor, bool selected);
    void setCornerRadius(qreal radius) { m_radius = radius; }
    QColor background() const;
    QColor foreground() const;
    bool isHovered() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QColor m_hoverColor;
    QColor m_normalColor;
    bool m_selected;
    qreal m_radius = 0;
    toolkit::HoverArea* m_hover;
};

}  // namespace pelk
