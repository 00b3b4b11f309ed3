/*
 * Places the buttons of the row by hand, without a Qt layout. Views enter through setView(), and
 * relayout() then runs on a new view, a resize or a child's layout request. It fills the left
 * group from the left edge and the right group backwards from the right edge, so a missing or
 * hidden control leaves no gap.
 */
#include "pelk_video_paly/widgets/video_paly/toolbar/control_bar.h"

#include <QEvent>
#include <vector>

#include "pelk_video_paly/widgets/video_paly/toolbar/full_screen.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/play_icon.h"

namespace pelk {
namespace {

bool wideOnly(ControlBarPlace place) {
    return place == ControlBarPlace::Subtitle || place == ControlBarPlace::AudioTrack ||
           place == ControlBarPlace::SeriesEntry;
}

}  // namespace

ControlBar::ControlBar(QWidget* parent)
    : QWidget(parent), m_playIcon(new PlayIcon(this)), m_fullScreen(new FullScreen(this)) {
    setFixedHeight(kHeight);
}

void ControlBar::setView(ControlBarPlace place, QWidget* view) {
    QWidget*& slot = m_places[static_cast<std::size_t>(place)];
    // The old view is deleted before the new one is stored; a null `view` just empties the place.
    delete slot;
    slot = view;
    if (view) {
        view->setParent(this);
        // Qt keeps a child hidden when it joins a parent that is already visible, so it is shown
        // here; relayout() may hide it again in a narrow bar.
        view->show();
    }
    relayout();
}

void ControlBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

bool ControlBar::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) relayout();
    return QWidget::event(event);
}

void ControlBar::relayout() {
    // At 564 px the bar still counts as narrow; at 565 px it is wide.
    m_wide = width() > kNarrowMaxWidth;
    const QRect row(kLeftMargin, kTopMargin, std::max(0, width() - kLeftMargin), kRowHeight);
    // A control that fixes its size and gives no hint is as large as it is.
    const auto wanted = [](QWidget* view) {
        const QSize hint = view->sizeHint();
        return hint.isValid() ? hint : view->size();
    };
    const auto widthOf = [&](QWidget* view) { return view ? wanted(view).width() : 0; };
    const auto place = [&](QWidget* view, int x) {
        if (!view) return;
        const QSize size = wanted(view);
        // Centres the view vertically: a 32 px icon in the 40 px row gets y = 3 + 4 = 7.
        view->setGeometry(x, row.top() + (row.height() - size.height()) / 2, size.width(), size.height());
    };

    int x = row.left();
    for (QWidget* view : {static_cast<QWidget*>(m_playIcon), view(ControlBarPlace::PlayNextIcon)}) {
        place(view, x);
        x += widthOf(view);
    }

    // The right group, laid out from its right end.
    std::vector<QWidget*> right;
    for (std::size_t i = static_cast<std::size_t>(ControlBarPlace::AiEntry); i < kPlaceCount; ++i) {
        QWidget* view = m_places[i];
        if (!view) continue;
        const bool shown = m_wide || !wideOnly(static_cast<ControlBarPlace>(i));
        view->setVisible(shown);
        if (shown) right.push_back(view);
    }
    right.push_back(m_fullScreen);
    // QRect::right() is the last pixel inside, so the 1 makes `end` exclusive. In a 600 px bar it
    // starts at 600, and the 32 px full screen icon lands at x = 568.
    int end = row.right() + 1;
    for (auto it = right.rbegin(); it != right.rend(); ++it) {
        end -= widthOf(*it);
        place(*it, end);
    }
}

}  // namespace pelk
