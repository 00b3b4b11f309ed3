/*
 * Draws one column of the tab list and the rows in it. The column hands its tabs to a virtual list
 * that builds the rows, and a row passes hovers and taps on to the SeriesTablist, which decides
 * what opens next. Apart from its own hover flag, a row keeps no highlight state: it asks the list
 * while painting, so a change there shows after refreshRows() or another update. The loading
 * animation follows the tab's isLoadingValue, which the row's timer turns on and the pointer's
 * leave or the list's loader turns off.
 */
#include "pelk_video_paly/biz/series/widgets/series_tab_column.h"

#include <QPainter>
#include <QPainterPath>

#include "pelk_video_paly/biz/series/model/series_tools.h"
#include "pelk_video_paly/biz/series/widgets/series_fonts.h"
#include "pelk_video_paly/biz/series/widgets/series_tablist.h"
#include "pelk_video_paly/component/frosted_glass.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "toolkit/ui/hover_area.h"
#include "toolkit/ui/icon_cache.h"
#include "toolkit/ui/lottie_view.h"
#include "toolkit/ui/tap_recognizer.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/ui/virtual_list.h"

namespace pelk {

namespace {
const QString kPlayingMark = QStringLiteral(":/assets/images/video_player/lottie/series_playing.json");
const QString kTabLoading = QStringLiteral(":/assets/images/video_player/lottie/tab_loading.json");
const QString kArrow = QStringLiteral(":/assets/images/video_player/video_serise_arrow.png");
const QColor kSelected(0x43, 0x7A, 0xFF);
constexpr int kPad = 12;
constexpr int kMark = 12;
constexpr int kArrowSize = 14;
constexpr std::int64_t kTooltipMs = 3000;
constexpr int kColumnPadding = 8;
}  // namespace

SeriesTabRow::SeriesTabRow(SeriesTabPtr tab, SeriesTablist* list, QWidget* parent)
    : QWidget(parent), m_tab(std::move(tab)), m_list(list) {
    // The list must be alive here; the later uses check the pointer. The list's playing chain is
    // set when it is made and does not change, so the mark is decided once, and so is its tint.
    if (m_list->isPlayingChain(m_tab)) {
        m_playing = new toolkit::LottieView(this);
        m_playing->setSource(kPlayingMark);
        m_playing->setTint(textColour());
        m_playing->setAttribute(Qt::WA_TransparentForMouseEvents);
        videoManager().addObserver(this);
        onPlayStateChange(videoManager().isPlaying());
    }
    if (m_tab->hasSubTabs) {
        m_loading = new toolkit::LottieView(this);
        m_loading->setSource(kTabLoading);
        m_loading->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_loadingChanges = m_tab->isLoadingValue.listen([this](const bool&) { loadingChanged(); });
        loadingChanged();
    }
    new toolkit::Tooltip(this, QString::fromStdString(m_tab->name),
                         toolkit::TooltipStyle{.font = seriesFont(12),
                                               .text = QColor(0x45, 0x44, 0x44),
                                               .background = QColor(0xE3, 0xE2, 0xE0),
                                               .gap = 20,
                                               .waitMs = kTooltipMs});
    m_hover = new toolkit::HoverArea(this);
    m_hover->onEnter([this](QPointF) { setHovered(true); });
    m_hover->onLeave([this] { setHovered(false); });
    auto* taps = new toolkit::TapRecognizer(this);
    taps->onTap([this](QPoint) {
        if (m_list) m_list->tapRow(m_tab);
    });
}

SeriesTabRow::~SeriesTabRow() {
    // Qt tells the pointer's leave while it takes the widget apart: no one listens then.
    delete m_hover;
    // m_playing is set exactly when the row was added as an observer.
    if (m_playing) videoManager().removeObserver(this);
}

void SeriesTabRow::onPlayStateChange(bool playing) {
    if (!m_playing) return;
    if (playing) {
        m_playing->play();
    } else {
        m_playing->stop();
    }
}

void SeriesTabRow::setHovered(bool hovered) {
    m_hovered = hovered;
    if (hovered) {
        // Children that take long show the loading animation until they come.
        m_loadingMark = toolkit::Timer::singleShot(SeriesTablist::kLoadingMarkMs, this, [this] {
            // Both conditions are read when the timer fires, 2000 ms after the pointer came:
            // children that arrived after 800 ms leave the arrow in place.
            if (m_tab->subTabs.empty() && m_hovered) m_tab->isLoadingValue.setValue(true);
        });
        if (m_list) m_list->hoverRow(m_tab, this);
    } else {
        m_loadingMark.cancel();
        // Leaving ends the animation even while the children are still being fetched.
        m_tab->isLoadingValue.setValue(false);
    }
    update();
}

void SeriesTabRow::loadingChanged() {
    if (!m_loading) return;
    const bool loading = showsLoading();
    m_loading->setVisible(loading);
    if (loading) {
        m_loading->play();
    } else {
        m_loading->stop();
    }
    update();
}

// The hover timer can set the value for a tab without children as well, hence the check of
// hasSubTabs.
bool SeriesTabRow::showsLoading() const {
    return m_tab->hasSubTabs && m_tab->isLoadingValue.value();
}

// The selected path's colour wins over the hover; other names go from 80% white (204 of 255) to
// full white.
QColor SeriesTabRow::textColour() const {
    if (m_list && m_list->inSelectedChain(m_tab)) return kSelected;
    return m_hovered ? QColor(Qt::white) : QColor(255, 255, 255, 204);
}

void SeriesTabRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_playing) m_playing->setGeometry(kMargin + kPad, (height() - kMark) / 2, kMark, kMark);
    // Same square as the arrow in paintEvent(), which is not drawn while the animation shows.
    if (m_loading)
        m_loading->setGeometry(width() - kMargin - kPad - kArrowSize, (height() - kArrowSize) / 2, kArrowSize,
                               kArrowSize);
}

void SeriesTabRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(kMargin, 0, -kMargin, 0);
    if (m_hovered || (m_list && m_list->isHighlighted(m_tab))) {
        QPainterPath path;
        path.addRoundedRect(box, 6, 6);
        p.fillPath(path, QColor(255, 255, 255, 20));
    }
    qreal left = box.left();
    if (m_playing) left += kPad + kMark;
    const qreal right = box.right() - (m_tab->hasSubTabs ? kPad + kArrowSize : 0);
    // At a width of 202 the box runs from 8 to 194. A plain row's text starts at 20 and is 162
    // wide; with the mark and the arrow it starts at 44 and is 112 wide. The lower bound of 0
    // keeps a very narrow row from giving a negative width.
    const QRectF text(left + kPad, box.top(), std::max<qreal>(0, right - left - 2 * kPad), box.height());
    const QFont font = seriesFont(12);
    p.setFont(font);
    p.setPen(textColour());
    const QString name = QString::fromStdString(m_tab->name);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(font).elidedText(name, Qt::ElideRight, text.width()));
    if (m_tab->hasSubTabs && !showsLoading()) {
        toolkit::IconCache::instance().paint(
            p, QRectF(box.right() - kPad - kArrowSize, (height() - kArrowSize) / 2.0, kArrowSize, kArrowSize),
            kArrow);
    }
}

SeriesTabColumn::SeriesTabColumn(std::vector<SeriesTabPtr> tabs, SeriesTablist* list, QWidget* parent)
    : QWidget(parent),
      m_tabs(std::move(tabs)),
      m_glass(new FrostedGlass(8, this)),
      m_rows(new toolkit::VirtualList(this)) {
    static_cast<FrostedGlass*>(m_glass)->setBlur(true);
    m_rows->setFixedExtent(SeriesTablist::kRowHeight);
    m_rows->setBouncing(false);
    // Rows are found again by this key, so rowOf() depends on uniqueKey() differing between the
    // tabs of a column.
    m_rows->setKeyOf([this](int i) { return QString::fromStdString(m_tabs[size_t(i)]->uniqueKey()); });
    // The builder runs long after this constructor, so it holds the list weakly and builds nothing
    // once the list is gone.
    QPointer<SeriesTablist> owner(list);
    m_rows->setBuilder([this, owner](int i, QWidget* host) -> QWidget* {
        if (!owner) return nullptr;
        return new SeriesTabRow(m_tabs[size_t(i)], owner, host);
    });
    m_rows->setCount(int(m_tabs.size()));
    // Shortly after it opens, the column brings its selected tab to its middle.
    m_reveal = toolkit::Timer::singleShot(SeriesTablist::kRevealDelayMs, this, [this] {
        for (size_t i = 0; i < m_tabs.size(); ++i) {
            // The first selected tab ends the search; without one the column does not scroll.
            if (!m_tabs[i]->selected) continue;
            toolkit::detach(m_rows->scrollToIndex(int(i), 0.5, SeriesTablist::kRevealMs));
            return;
        }
    });
}

SeriesTabRow* SeriesTabColumn::rowOf(const CloudVideoSeriesTab& tab) const {
    return qobject_cast<SeriesTabRow*>(m_rows->builtRow(QString::fromStdString(tab.uniqueKey())));
}

// Rows not built yet need no call: they ask the list when they first paint.
void SeriesTabColumn::refreshRows() {
    for (int i : m_rows->builtIndexes()) m_rows->builtRow(i)->update();
}

void SeriesTabColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_glass->setGeometry(rect());
    // The 8 px above and below fit into the 20 px that columnHeight() adds: three tabs give 128
    // px, 112 px inside, and their rows take 108.
    m_rows->setGeometry(0, kColumnPadding, width(), std::max(0, height() - 2 * kColumnPadding));
    m_rows->raise();
}

}  // namespace pelk
