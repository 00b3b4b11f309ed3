/*
 * Wires the small window's buttons to the store, the video manager and the statistics. Taps go out
 * through the three handlers, and the result comes back by way of the store: the connector picks
 * two fields of the state and build() applies them to the buttons and the cursor. Geometry is
 * separate and depends on the widget's size alone, through relayout().
 */
#include "pelk_video_paly/biz/pic_in_pic/pip_control.h"

#include "pelk_video_paly/biz/pic_in_pic/pip_thunks.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/component/icon_button.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/idle.h"
#include "pelk_video_paly/utils/window_service.h"
#include "toolkit/core/platform_profile.h"
#include "toolkit/ui/hover_area.h"
#include "toolkit/ui/tap_recognizer.h"

namespace pelk {
namespace {

void handlePipClose() {
    bridge4app().click("picture_close", Json{{"c", "function"}, {"d", "close"}});
    toolkit::detach(store().dispatch(exitApp()));
}

void handlePipRestore() {
    // Detached, so the click below is reported without waiting for the window to be back at its
    // old size.
    toolkit::detach(store().dispatch(exitPip()));
    bridge4app().click("picture_back", Json{{"c", "function"}, {"d", "back"}});
}

void handlePipSmartPlay() {
    // The state is read before smartPlay() runs, since that call may change it. A video that isn't
    // prepared counts as play.
    auto& manager = videoManager();
    // The statistic names what the tap does.
    if (!manager.isPrepared() || !manager.isPlaying()) {
        bridge4app().click("picture_play", Json{{"c", "function"}, {"d", "play"}});
    } else {
        bridge4app().click("picture_pause", Json{{"c", "function"}, {"d", "pause"}});
    }
    manager.smartPlay();
}

QString playIcon(bool playing) {
    return playing ? QStringLiteral("assets/images/video_player/pip_pause.svg")
                   : QStringLiteral("assets/images/video_player/pip_play.svg");
}

}  // namespace

PipControl::PipControl(QWidget* parent)
    : QWidget(parent),
      m_restore(new IconButton(QStringLiteral("assets/images/video_player/pip_restore.svg"),
                               {.size = kButtonSize}, handlePipRestore, this)),
      m_play(new IconButton(playIcon(false), {.size = kButtonSize}, handlePipSmartPlay, this)) {
    // With other chrome m_close stays null, which is why build() and relayout() test it.
    if (toolkit::platformProfile().windowChrome == toolkit::Flavour::windows) {
        m_close = new IconButton(QStringLiteral("assets/images/video_player/pip_close.svg"),
                                 {.size = kCloseSize}, handlePipClose, this);
    }
    auto* hover = new toolkit::HoverArea(this);
    // The hover handlers only report activity; the buttons themselves change when hoverOff changes
    // in the store.
    hover->onEnter([](QPointF) { useIdle().onEvent(); });
    hover->onMove([](QPointF) { useIdle().onEvent(); });
    // A move starts at the drag distance: started on the press it would swallow the
    // release, and restore or play would never be tapped.
    auto* taps = new toolkit::TapRecognizer(this);
    taps->onDragStart([](QPoint, QPoint) { toolkit::detach(windowService().startDragging()); });
    // Connected after the buttons exist, because build() uses m_restore and m_play without a null
    // test.
    m_vm.connect(
        store(),
        [](const AppState& state) {
            return VM{state.video.hoverOff, state.video.isPlaying};
        },
        [this](const VM& vm) { build(vm); });
}

void PipControl::build(const VM& vm) {
    for (QWidget* button :
         {static_cast<QWidget*>(m_close), static_cast<QWidget*>(m_restore), static_cast<QWidget*>(m_play)}) {
        if (button) button->setVisible(!vm.hoverOff);
    }
    m_play->setIcon(playIcon(vm.isPlaying));
    // The cursor hides and returns together with the buttons.
    setCursor(vm.hoverOff ? Qt::BlankCursor : Qt::ArrowCursor);
}

void PipControl::relayout() {
    if (m_close) m_close->move(width() - kClosePadding - kCloseSize, kClosePadding);
    // The two buttons are centred as one row. In a 320 by 180 window the row is 2 * 54 + 20 = 128
    // wide, so left is 96 and top is 180 - 24 - 54 = 102; play lands at x 170 and close at (280,
    // 12). Below 128 wide, left turns negative and the row overhangs both sides.
    const int row = 2 * kButtonSize + kButtonGap;
    const int left = (width() - row) / 2;
    const int top = height() - kBottomPadding - kButtonSize;
    m_restore->move(left, top);
    m_play->move(left + kButtonSize + kButtonGap, top);
}

void PipControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

}  // namespace pelk
