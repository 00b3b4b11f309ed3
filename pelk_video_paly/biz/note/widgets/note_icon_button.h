#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace pelk {

// The note screens' 32 × 32 button: a white 20 × 20 icon on a rounded square that lights
// up while the pointer is over it.
class NoteIconButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 32;
    static constexpr int kIconSize = 20;

    NoteIconButton(const QString& icon, std::function<void()> onTap, QWidget* parent = nullptr);

    bool isHighlighted() const { return m_hovered; }
    QString icon() const { return m_icon; }

    // Pointer enter and leave, beside the highlight.
    void onHover(std::function<void(bool inside)> handler) { m_onHover = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);

    QString m_icon;
    bool m_hovered = false;
    std::function<void(bool)> m_onHover;
};

}  // namespace pelk
