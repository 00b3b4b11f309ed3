#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace toolkit {
class HoverArea;
}

namespace pelk {

// An icon button of the audio window's button row: a tinted icon in a box, on a round
// background when it has one. The pointer turns an enabled icon blue; a disabled one is
// drawn nearly white and ignores the pointer, though its taps still reach the callback,
// which decides.
class AudioPlayerHoverIcon : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kIconColor{0x24, 0x28, 0x30};
    static inline const QColor kHoverIconColor{0x0D, 0x53, 0xFF};
    static inline const QColor kDisabledIconColor{0xF4, 0xF5, 0xF7};
    static inline const QColor kHoverBackground{0xF5, 0xF8, 0xFF};

    struct Style {
        QSize box;
        QSize icon;
        std::optional<QColor> background;
    };

    AudioPlayerHoverIcon(QString icon, Style style, std::function<void()> onTap, bool disabled = false,
                         QWidget* parent = nullptr);

    // The parent's rebuild.
    void setIcon(const QString& icon);
    void setDisabled(bool disabled);

    QString icon() const { return m_icon; }
    QColor iconColor() const { return m_iconColor; }
    std::optional<QColor> decorationColor() const { return m_decorationColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    Style m_style;
    bool m_disabled;
    QColor m_iconColor = kIconColor;
    std::optional<QColor> m_decorationColor;
};

}  // namespace pelk
