/*
 * Builds the black end-of-video view, an icon above a caption, and calls the controller's replay
 * when the mouse is released inside it.
 */
#include "vell_video_plugin/component/more/default_complete_widget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "toolkit/ui/icon_cache.h"
#include "vell_video_plugin/component/kit_ui/kit_icon_button.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

namespace {

// Holds the player through a QPointer, so if the player is destroyed first a tap does nothing.
class CompleteView : public QWidget {
public:
    CompleteView(QWidget* parent, ZentaPlayerController* controller)
        : QWidget(parent), m_controller(controller) {
        setObjectName("kitCompleteView");
        // A QWidget subclass needs this attribute for its style sheet background to be painted.
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet("background: #000000;");
        auto* column = new QVBoxLayout(this);
        // This stretch and the one after the caption share the spare height, which keeps the pair
        // vertically centred.
        column->addStretch();
        auto* icon = new QLabel(this);
        icon->setPixmap(toolkit::IconCache::instance().pixmap(
            kitAsset("assets/images/playFilled.svg"), QSize(32, 32), QColor(Qt::white), devicePixelRatioF()));
        icon->setFixedSize(32, 32);
        column->addWidget(icon, 0, Qt::AlignHCenter);
        auto* text = new QLabel(QStringLiteral("重播"), this);
        text->setStyleSheet("color: white; font-size: 12px;");
        column->addWidget(text, 0, Qt::AlignHCenter);
        column->addStretch();
    }

protected:
    // Accepting ends the press here; the QWidget default would ignore it and pass it to the
    // parent.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Releasing outside the view cancels the tap.
        if (m_controller && rect().contains(event->position().toPoint())) m_controller->replay();
    }

private:
    QPointer<ZentaPlayerController> m_controller;
};

}  // namespace

// A non-null parent owns the returned view; with none, the caller does.
QWidget* buildDefaultCompleteWidget(QWidget* parent, ZentaPlayerController* controller) {
    return new CompleteView(parent, controller);
}

}  // namespace vell
