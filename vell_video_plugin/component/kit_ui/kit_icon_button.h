#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace vell {

// The kit's pictures: ":/" in front of the asset path the views name them by.
QString kitAsset(const char* path);

// A white vector icon centred in its box that answers a click. The gesture layer
// leaves presses on it alone.
class KitIconButton : public QWidget {
    Q_OBJECT
public:
    KitIconButton(const char* asset, int iconSize, QWidget* parent = nullptr);

    void setAsset(const char* asset);
    const QString& asset() const { return m_asset; }
    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_asset;
    int m_iconSize;
    bool m_pressed = false;
};

}  // namespace vell
