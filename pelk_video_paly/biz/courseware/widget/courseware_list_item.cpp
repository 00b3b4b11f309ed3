/*
 * Shows one courseware page as a list row: a timeline with play icon, dashes and start time on the
 * left, the page image and its summary on the right. The summary's measurements come in ready
 * made; layoutSummary turns the text into lines, and relayout then places the children from them.
 * Toggling the fold repeats both steps, a resize only the second. The fold state is written back
 * to the shared node, so it outlives the widget.
 */
#include "pelk_video_paly/biz/courseware/widget/courseware_list_item.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

#include "pelk_video_paly/biz/courseware/course_node.h"
#include "pelk_video_paly/biz/courseware/widget/course_page_image.h"
#include "pelk_video_paly/biz/courseware/widget/dash_painter.h"
#include "pelk_video_paly/biz/courseware/widget/edit_toolbox.h"
#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/call_on_tap.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/utils/common_util.h"
#include "toolkit/core/platform_profile.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {
namespace {

constexpr const char* kItemPlayIcon = "assets/images/video_player/courseware_play_icon.svg";
constexpr const char* kItemFoldArrowIcon = "assets/images/video_player/video_player_tip_expand.svg";
constexpr int kItemDashAbove = 8;
constexpr int kItemIconGap = 8;
// Above the icon, the icon, below it, and the dashes' gap to the next item.
constexpr int kItemTimelineExtent = 40;
// The fixed line pitch. Layout, summary height and fold control position all use it and must
// agree.
constexpr double kItemLinePixels = CourseSummaryLayout::kFontPixels * CourseSummaryLayout::kLineHeight;

// Copying needs the page's ids and preview address, full view only its download address, so a page
// can allow one without the other. A risk page allows neither.
bool pageCopyAllowed(const CourseNode& node) {
    return !node.id.empty() && !node.fid.empty() && !node.previewUrl.empty() && !node.isRisk();
}

bool pageFullViewAllowed(const CourseNode& node) {
    return !node.downloadUrl.empty() && !node.isRisk();
}

}  // namespace

CourseFoldControl::CourseFoldControl(bool expanded, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_expanded(expanded) {
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    callOnTap(this, std::move(onTap));
}

QString CourseFoldControl::text() const {
    return m_expanded ? QStringLiteral("收起") : QStringLiteral("展开");
}

void CourseFoldControl::setExpanded(bool expanded) {
    m_expanded = expanded;
    update();
}

void CourseFoldControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(pixelTextFont(10, 500));
    painter.setPen(QColor(255, 255, 255, 178));
    // Right aligned in the space before the arrow, so the text ends two pixels short of it.
    const QRect textBox(0, 0, kWidth - kArrow - 2, kHeight);
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignRight, text());
    const QRectF arrow(kWidth - kArrow, (kHeight - kArrow) / 2.0, kArrow, kArrow);
    // Moving the origin to the arrow's centre and back makes the rotation turn the arrow in place
    // instead of around the widget's corner.
    painter.translate(arrow.center());
    // The arrow points down while folded: turned by half a turn.
    if (!m_expanded) painter.rotate(180);
    painter.translate(-arrow.center());
    toolkit::IconCache::instance().paint(painter, arrow,
                                         assetResource(QString::fromLatin1(kItemFoldArrowIcon)));
}

// m_start reads m_node, since node has already been moved from; this relies on m_node being
// declared before m_start.
CoursewareListIem::CoursewareListIem(std::shared_ptr<CourseNode> node, bool current, int index, int count,
                                     const CourseSummaryLayout& layout, Callbacks callbacks, QWidget* parent)
    : QWidget(parent),
      m_node(std::move(node)),
      m_current(current),
      m_index(index),
      m_count(count),
      m_layout(layout),
      m_callbacks(std::move(callbacks)),
      m_start(QString::fromStdString(CommonUtil::formatDuration(m_node->start / 1000))) {
    setCursor(Qt::PointingHandCursor);
    // Takes up the fold state left in the node, so a row built again for the same page opens as it
    // was.
    if (m_layout.isLong) m_expanded = m_node->expand;
    const bool copy = pageCopyAllowed(*m_node);
    const bool full = pageFullViewAllowed(*m_node);
    const EditToolbox::Callbacks tools{m_callbacks.copy, m_callbacks.remove, m_callbacks.fullView};
    // The image gets a function that makes a toolbox for a given host. It captures by value, so
    // the callbacks and both permissions are fixed now and later changes to the node do not reach
    // it.
    m_image = new CoursePageImage(
        m_node, index, count,
        [tools, copy, full](QWidget* host) { return new EditToolbox(tools, copy, full, host); }, this);
    m_image->setCurrent(current);
    // The first page has no dashes above and the last none below; a single page has neither.
    if (index > 0) {
        m_dashAbove = new DashPainter(this);
        m_dashAbove->setGeometry(kTimelineLeft + kIcon / 2, 0, 2, kItemDashAbove);
    }
    if (index < count - 1) m_dashBelow = new DashPainter(this);
    if (m_layout.isLong)
        m_fold = new CourseFoldControl(
            m_expanded, [this] { toggleFold(); }, this);
    callOnTap(this, [this] {
        if (m_callbacks.tap) m_callbacks.tap();
    });
    // Lines first: relayout asks summaryRect, which counts the lines in m_text.
    layoutSummary();
    relayout();
}

QString CoursewareListIem::shownText() const {
    if (m_layout.isLong && !m_expanded) return m_layout.shortText;
    return QString::fromStdString(m_node->summary);
}

// An upper limit, not the real count. A short summary also gets the folded limit, and summaryRect
// takes the smaller of this and the lines actually laid out.
int CoursewareListIem::shownLines() const {
    if (m_layout.isLong && m_expanded) return m_layout.lineCount;
    return CourseSummaryLayout::kFoldedLines;
}

int CoursewareListIem::startWeight() const {
    return toolkit::platformProfile().textWeight == toolkit::Flavour::macos ? 700 : 400;
}

// The content hangs from the right edge, so it moves with the row's width; image, summary and fold
// control share this left side.
int CoursewareListIem::contentLeft() const {
    return width() - kRightPadding - CoursePageImage::kWidth;
}

// Rounds up so that a fraction of a pixel is not lost from the last line: three lines at a pitch
// of 19.5 would give 59, not 58.
QRect CoursewareListIem::summaryRect() const {
    const int top = kTopGap + CoursePageImage::kHeight + kTextGap;
    const int lines = std::min(shownLines(), m_text.lineCount());
    return {contentLeft(), top, CourseSummaryLayout::kWidth, int(std::ceil(lines * kItemLinePixels))};
}

QRect CoursewareListIem::timeRect() const {
    return {kTimelineLeft + kIcon + kTimeLeft, kTimeTop, kTimeWidth, kTimeHeight};
}

void CoursewareListIem::setCurrent(bool current) {
    if (m_current == current) return;
    m_current = current;
    m_image->setCurrent(current);
    update();
}

// Needs m_fold, so it applies to long summaries only. The node is updated and the row laid out
// again before the callback, which therefore finds the new state in place.
void CoursewareListIem::toggleFold() {
    m_expanded = !m_expanded;
    m_node->expand = m_expanded;
    m_fold->setExpanded(m_expanded);
    layoutSummary();
    relayout();
    update();
    if (m_callbacks.fold) m_callbacks.fold(m_expanded);
}

// Fills m_text with at most shownLines() lines. The closing line break has to go before the
// replacement below; left in, it would become a separator and add an empty line.
void CoursewareListIem::layoutSummary() {
    QString text = shownText();
    // A folded text ends in the line break after its last whole paragraph, if any.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    // QTextLayout does not break at a newline character, but it does at a line separator.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_text.setText(text);
    m_text.setFont(CourseSummaryLayout::font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_text.setTextOption(option);
    m_text.beginLayout();
    double y = 0;
    for (int i = 0; i < shownLines(); ++i) {
        QTextLine line = m_text.createLine();
        // The text ran out before the limit.
        if (!line.isValid()) break;
        line.setLineWidth(CourseSummaryLayout::kWidth);
        line.setPosition(QPointF(0, y + (kItemLinePixels - line.height()) / 2));
        y += kItemLinePixels;
    }
    m_text.endLayout();
}

void CoursewareListIem::relayout() {
    m_image->move(contentLeft(), kTopGap);
    const int h = int(std::lround(itemHeight()));
    if (m_dashBelow) {
        // Starts one gap below the icon and is 40 shorter than the row: a row of 200 gets 160. A
        // row under 40 gets zero, not a negative height.
        m_dashBelow->setGeometry(kTimelineLeft + kIcon / 2,
                                 kItemDashAbove + kIcon + kItemIconGap * 2 - kItemIconGap, 2,
                                 std::max(0, h - kItemTimelineExtent));
    }
    if (m_fold) {
        // QRect::bottom() is the last row inside, hence the + 1 below to get the first one under
        // the text. Folded, with text ending at 160 and a pitch of 20, the control is centred
        // between 140 and 160.
        const QRect text = summaryRect();
        const int x = contentLeft() + CourseSummaryLayout::kWidth - CourseFoldControl::kWidth;
        // Folded: over the end of the last line; unfolded: under the text.
        const int y = m_expanded ? text.bottom() + 1 + kTextGap
                                 : text.bottom() + 1 - int(kItemLinePixels) +
                                       (int(kItemLinePixels) - CourseFoldControl::kHeight) / 2;
        m_fold->move(x, y);
    }
}

// Only positions depend on the row's width. The summary wraps at a fixed width, so its lines are
// kept.
void CoursewareListIem::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void CoursewareListIem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_current) {
        // The highlight fades in from fully transparent at the left to faint white at the right.
        QLinearGradient soft(0, 0, width(), 0);
        soft.setColorAt(0, QColor(255, 255, 255, 0));
        soft.setColorAt(1, QColor(255, 255, 255, 20));
        painter.fillRect(rect(), soft);
    }
    toolkit::IconCache::instance().paint(painter, QRectF(kTimelineLeft, kItemDashAbove, kIcon, kIcon),
                                         assetResource(QString::fromLatin1(kItemPlayIcon)));
    painter.setFont(pixelTextFont(12, startWeight()));
    painter.setPen(Qt::white);
    painter.drawText(timeRect(), Qt::AlignVCenter | Qt::AlignLeft, m_start);
    // Without a summary, the background, icon and time are all that is painted here.
    if (m_node->summary.empty()) return;
    const QRect text = summaryRect();
    painter.setPen(QColor(255, 255, 255, 128));
    if (m_fold && !m_expanded) {
        // The last folded line leaves room for the fold control.
        painter.save();
        // Keeps the folded text from drawing outside its lines; save and restore confine the clip
        // to this one draw.
        painter.setClipRect(QRect(text.left(), text.top(), text.width(), text.height()));
        m_text.draw(&painter, text.topLeft());
        painter.restore();
    } else {
        m_text.draw(&painter, text.topLeft());
    }
}

}  // namespace pelk
