#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include "toolkit/ui/tween.h"

namespace pelk {

// A loading sign of the side panels: an asset image at its own size, centred, turning
// about its centre once every 2000 ms for as long as the view lives.
class RotateLoadingImage : public QWidget {
    Q_OBJECT
public:
    static constexpr std::int64_t kTurnMs = 2000;

    explicit RotateLoadingImage(const QString& image, QWidget* parent = nullptr);

    // The share of a turn the image is at.
    double turn() const { return m_turn.value(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_image;
    toolkit::Tween m_turn{this, kTurnMs};
};

}  // namespace pelk
