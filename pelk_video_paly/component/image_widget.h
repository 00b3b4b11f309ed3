#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

namespace pelk {

// An asset picture in a box of exactly its given size, centred: a vector picture for a
// path ending in ".svg" (as written), scaled to cover the box and tinted with `color`
// when one is given; any other path a raster picture at that size, never tinted.
class ImageWidget : public QWidget {
    Q_OBJECT
public:
    ImageWidget(const QString& image, int width, int height, std::optional<QColor> color = std::nullopt,
                QWidget* parent = nullptr);

    void setImage(const QString& image);
    QString image() const { return m_image; }
    bool isVector() const { return m_image.endsWith(QStringLiteral(".svg")); }
    // The tint the picture is drawn with: the colour for a vector picture, else none.
    std::optional<QColor> appliedTint() const { return isVector() ? m_color : std::nullopt; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_image;
    std::optional<QColor> m_color;
};

}  // namespace pelk
