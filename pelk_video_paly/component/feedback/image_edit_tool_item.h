#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace toolkit {
class Tooltip;
}

namespace pelk {

// The small square tool button shown on the AI mind map and courseware pictures: a
// white icon on translucent black, its border brighter under the pointer, with a
// tooltip.
class ImageEditToolItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 22;
    static constexpr int kIconSize = 16;

    ImageEditToolItem(QString tooltip, QString icon, std::function<void()> onTap, QWidget* parent = nullptr);

    bool isHovering() const { return m_hovering; }
    QColor borderColor() const;
    toolkit::Tooltip* tooltip() const { return m_tooltip; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    bool m_hovering = false;
    toolkit::Tooltip* m_tooltip;
};

}  // namespace pelk
