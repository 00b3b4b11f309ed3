/*
 * Draws the series page's two list headers and its button back to the top. The info header
 * measures the series name and derives from it the extent its owner has to give it; the list
 * header lays out title, tab path, entry and guide bubble in one row and is placed again when its
 * title or size changes. Taps and the entry's visibility are only passed on through callbacks,
 * which may be unset. The fold state and the bubble's visibility are set from outside, so a tap
 * alone changes nothing here.
 */
#include "pelk_video_paly/biz/series/widgets/series_panel_headers.h"

#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "pelk_video_paly/biz/series/model/series_tools.h"
#include "pelk_video_paly/biz/series/widgets/series_fonts.h"
#include "toolkit/ui/hover_area.h"
#include "toolkit/ui/icon_cache.h"
#include "toolkit/ui/tap_recognizer.h"
#include "toolkit/ui/tooltip.h"

namespace pelk {

namespace {
// Same colour as the page behind the headers. They fill themselves with it so that rows passing
// beneath a pinned header do not show through.
const QColor kPanelDark(0x10, 0x10, 0x10);
constexpr int kInfoLeft = 10;
constexpr int kInfoRight = 24;
constexpr int kNameDateGap = 7;
// Serves twice in place(): as the width of the entry and as the least width of the path chip.
constexpr int kEntryWidth = 68;
constexpr int kHeaderLeft = 20;
constexpr int kTitleGap = 11;
const QString kDirIcon = QStringLiteral(":/assets/images/video_player/video_serise_dir.png");
const QString kFoldArrow = QStringLiteral(":/assets/images/video_player/video_serise_tab_fold_arrow.png");
const QString kBubble = QStringLiteral(":/assets/images/video_player/series_guide_bubble.svg");
const QString kBackTopArrow = QStringLiteral(":/assets/images/video_player/video_serise_backtop_arrow.png");

// Plain text is forced because QLabel would otherwise guess the format and could render a series
// name containing tags as rich text.
QLabel* plainLabel(const QFont& font, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// A picture painted by a callback: the fold arrow's turn, the bubble's fade.
class PaintedBox : public QWidget {
public:
    // Lets the pointer through by default, so that taps on an icon land on the widget below it,
    // where the tap recognizer sits.
    PaintedBox(std::function<void(QPainter&, const QRect&)> paint, QWidget* parent)
        : QWidget(parent), m_paint(std::move(paint)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        m_paint(p, rect());
    }

private:
    std::function<void(QPainter&, const QRect&)> m_paint;
};
}  // namespace

// The name and date stay empty until setSeries(). The link is a single tap target made of an icon
// and a text that both let the pointer through: the icon takes 14 px, a gap of 4 px follows, so a
// text 72 px wide makes a link of 90 px.
SeriesInfoHeader::SeriesInfoHeader(QWidget* parent)
    : QWidget(parent),
      m_name(plainLabel(seriesFont(20, 500), Qt::white, this)),
      m_date(plainLabel(seriesFont(12), QColor(255, 255, 255, 102), this)),
      m_link(new QWidget(this)) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kPanelDark);
    setPalette(palette);
    m_name->setWordWrap(true);
    m_name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* icon = new PaintedBox(
        [](QPainter& p, const QRect& r) { toolkit::IconCache::instance().paint(p, QRectF(r), kDirIcon); },
        m_link);
    icon->setGeometry(0, 3, 14, 14);
    auto* text = plainLabel(seriesFont(12), QColor(255, 255, 255, 153), m_link);
    text->setText(QStringLiteral("打开文件位置"));
    text->adjustSize();
    text->move(18, (20 - text->height()) / 2);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_link->resize(18 + text->width(), 20);
    m_link->setCursor(Qt::PointingHandCursor);
    auto* taps = new toolkit::TapRecognizer(m_link);
    taps->onTap([this](QPoint) {
        if (m_onOpenFolder) m_onOpenFolder();
    });
}

QString SeriesInfoHeader::nameText() const {
    return m_name->text();
}

// Without a series the header hides and its extent becomes 0; the owner must read the extent again
// after each call. The update time is in milliseconds and shown in local time.
void SeriesInfoHeader::setSeries(const std::optional<SeriesInfo>& series) {
    if (!series) {
        m_extent = 0;
        hide();
        return;
    }
    show();
    m_name->setText(QString::fromStdString(series->seriesName));
    m_date->setText(QDateTime::fromMSecsSinceEpoch(series->videoUpdatedAt).toString("yyyy-MM-dd HH:mm"));
    // Measured at the width the design gives, at most ten lines.
    const QFontMetrics metrics(m_name->font());
    // The line count comes from dividing the wrapped height by the line spacing, with max()
    // guarding the division. An empty name still takes one line, and a name of 14 lines is laid
    // out as 10, the rest being cut by the label's geometry.
    const int lines = std::clamp(metrics.boundingRect(QRect(0, 0, kNameWidth, 100000),
                                                      Qt::TextWordWrap | Qt::TextWrapAnywhere, m_name->text())
                                         .height() /
                                     std::max(1, metrics.lineSpacing()),
                                 1, 10);
    const int nameHeight = lines * metrics.lineSpacing();
    // Two lines at a spacing of 28 px give 56 + 34 + 40 = 130 px.
    m_extent = nameHeight + 34 + 40;
    m_name->setGeometry(kInfoLeft, 0, kNameWidth, nameHeight);
    m_date->adjustSize();
    m_date->move(kInfoLeft, nameHeight + kNameDateGap);
    m_linkTop = nameHeight + kNameDateGap;
    placeLink();
}

// Keeps the link at the right edge, on the date's line. At a width of 280 a link of 90 px starts
// at 280 - 24 - 90 = 166; at a width of 100 the result would be -14, so it stops at 10. Needed
// after a resize and after a change in the number of name lines.
void SeriesInfoHeader::placeLink() {
    m_link->move(std::max(kInfoLeft, width() - kInfoRight - m_link->width()), m_linkTop);
}

void SeriesInfoHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeLink();
}

// The painted boxes read m_path, m_folded and m_bubble at the time they paint, so a setter has to
// store the value and ask the box for an update. setFolded() and place() come last because they
// use the children made before them.
SeriesListHeader::SeriesListHeader(QWidget* parent)
    : QWidget(parent),
      m_entry(new QWidget(this)),
      m_entryLabel(plainLabel(seriesFont(11), QColor(255, 255, 255, 204), m_entry)) {
    m_chip = new PaintedBox(
        [this](QPainter& p, const QRect& r) {
            // One line; a path longer than the chip fades out at its end.
            p.setFont(seriesFont(13));
            // The text is drawn unclipped by length first, and the fade is laid over it only if it
            // is too wide.
            p.setPen(QColor(255, 255, 255, 204));
            p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_path);
            if (QFontMetrics(p.font()).horizontalAdvance(m_path) <= r.width()) return;
            // Goes from transparent to the background colour over the last pixels: a chip 200 px
            // wide fades from x = 175 to 200. It blends in only as long as the header is filled
            // with kPanelDark.
            QLinearGradient fade(r.right() - 24, 0, r.right() + 1, 0);
            fade.setColorAt(0, QColor(0x10, 0x10, 0x10, 0));
            fade.setColorAt(1, kPanelDark);
            p.fillRect(QRect(r.right() - 24, r.top(), 25, r.height()), fade);
        },
        this);
    // Undoes the default of PaintedBox: the chip has to receive the pointer for its tooltip.
    m_chip->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_chipTip = new toolkit::Tooltip(m_chip, QString());
    m_arrow = new PaintedBox(
        [this](QPainter& p, const QRect& r) {
            // Turned by 3.14 rad, a hair short of a half turn, while folded.
            p.translate(QRectF(r).center());
            // QPainter turns about the origin, hence the move to the centre and back around it.
            // The angle is about 179.91 degrees.
            if (m_folded) p.rotate(3.14 * 180.0 / M_PI);
            p.translate(-QRectF(r).center());
            toolkit::IconCache::instance().paint(p, QRectF(r), kFoldArrow);
        },
        m_entry);
    m_entryLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Lets eventFilter() see when the label is really shown or hidden, which also covers changes
    // made to its parents.
    m_entryLabel->installEventFilter(this);
    m_entry->setCursor(Qt::PointingHandCursor);
    auto* taps = new toolkit::TapRecognizer(m_entry);
    taps->onTap([this](QPoint) {
        if (m_onEntryTap) m_onEntryTap();
    });
    auto* bubble = new PaintedBox(
        [this](QPainter& p, const QRect& r) {
            // The opacity follows the running animation, and each new value triggers a repaint
            // through onValue() below. As a PaintedBox the bubble does not block taps on the entry
            // beneath it.
            p.setOpacity(m_bubble.value());
            toolkit::IconCache::instance().paint(p, QRectF(r), kBubble);
        },
        this);
    // place() finds the bubble by this name, so the two strings have to stay the same.
    bubble->setObjectName("guideBubble");
    m_bubble.onValue([bubble](double) { bubble->update(); });
    setFolded(true);
    place();
}

void SeriesListHeader::setTitle(const QString& title) {
    if (m_title == title) return;
    m_title = title;
    // The chip starts where the title ends, so another title moves the whole row.
    place();
    update();
}

// Showing or hiding the entry also shows or hides its label, and that is what reaches the owner as
// entry visibility.
void SeriesListHeader::setHasTabs(bool hasTabs) {
    m_hasTabs = hasTabs;
    m_chip->setVisible(hasTabs);
    m_entry->setVisible(hasTabs);
    place();
    update();
}

// The stored path may hold zero-width spaces (U+200B), which allow line breaks without being seen.
// chipText() takes them out again.
void SeriesListHeader::setSelectedPath(const QString& path) {
    m_path = toWrapLineString(path);
    m_chipTip->setText(m_path);
    m_chip->update();
}

QString SeriesListHeader::chipText() const {
    return QString(m_path).remove(QChar(0x200B));
}

void SeriesListHeader::setFolded(bool folded) {
    m_folded = folded;
    m_entryLabel->setText(folded ? QStringLiteral("全部") : QStringLiteral("收起"));
    m_arrow->update();
}

QString SeriesListHeader::entryText() const {
    return m_entryLabel->text();
}

// The value runs towards 1 or 0 instead of switching, so the bubble fades.
void SeriesListHeader::setBubbleVisible(bool visible) {
    m_bubble.animateTo(visible ? 1.0 : 0.0);
}

void SeriesListHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

// At a width of 320 with a title of 28 px the row starts at 20 + 28 + 11 = 59 and is 261 px wide:
// the chip gets 261 - 68 = 193 px and the entry begins at 252. The chip never gets narrower than
// 68 px.
void SeriesListHeader::place() {
    // Has to be the font paintEvent() draws the title with, or the chip would overlap the title or
    // stand off from it.
    const QFontMetrics title(seriesFont(14, 500));
    const int rowLeft = kHeaderLeft + title.horizontalAdvance(m_title) + kTitleGap;
    const int rowWidth = std::max(0, width() - rowLeft);
    const int chipWidth = std::max(rowWidth - kEntryWidth, kEntryWidth);
    const int centre = height() / 2;
    m_chip->setGeometry(rowLeft, centre - 10, chipWidth, 20);
    m_entry->setGeometry(rowLeft + chipWidth, centre - 10, kEntryWidth, 20);
    // From the end: a 20 px gap, the 12 px arrow, 4 px, the label.
    m_arrow->setGeometry(kEntryWidth - 20 - 12, 4, 12, 12);
    m_entryLabel->adjustSize();
    m_entryLabel->move(kEntryWidth - 20 - 12 - 4 - m_entryLabel->width(), (20 - m_entryLabel->height()) / 2);
    if (auto* bubble = findChild<QWidget*>("guideBubble")) {
        // Ends 22 px before the right edge, at x = 162 to 298 for a width of 320, and is raised
        // because it lies over the row.
        bubble->setGeometry(width() - 22 - 136, 0, 136, 29);
        bubble->raise();
    }
}

void SeriesListHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kPanelDark);
    p.setFont(seriesFont(14, 500));
    p.setPen(Qt::white);
    p.drawText(QRect(kHeaderLeft, 0, width() - kHeaderLeft, height()), Qt::AlignVCenter | Qt::AlignLeft,
               m_title);
}

// Only listens: the event goes on to the base class and is not consumed. Shows that happen before
// the owner has set its callback are not reported later.
bool SeriesListHeader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_entryLabel && m_onEntryVisible) {
        if (event->type() == QEvent::Show) m_onEntryVisible(true);
        if (event->type() == QEvent::Hide) m_onEntryVisible(false);
    }
    return QWidget::eventFilter(watched, event);
}

SeriesBackTop::SeriesBackTop(QWidget* parent) : QWidget(parent) {
    resize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    m_hover = new toolkit::HoverArea(this);
    m_hover->onEnter([this](QPointF) {
        m_hovered = true;
        update();
    });
    m_hover->onLeave([this] {
        m_hovered = false;
        update();
    });
    auto* taps = new toolkit::TapRecognizer(this);
    taps->onTap([this](QPoint) {
        if (m_onTap) m_onTap();
    });
}

// Deleting a child also takes it off its parent's list, so QWidget's destructor does not delete it
// again.
SeriesBackTop::~SeriesBackTop() {
    // Qt tells the pointer's leave while it takes the widget apart: no one listens then.
    delete m_hover;
}

void SeriesBackTop::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The border is 1 px wide and centred on its path, so the half pixel inset keeps it whole
    // inside the widget and sharp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, 6, 6);
    p.fillPath(path, QColor(0x26, 0x27, 0x2B, m_hovered ? 255 : 153));
    p.setPen(QPen(QColor(255, 255, 255, m_hovered ? 128 : 51), 1));
    p.drawPath(path);
    // Set after the box is drawn, so it dims only the arrow and the text; the box has its own
    // alpha for the hovered state.
    p.setOpacity(m_hovered ? 1.0 : 0.8);
    toolkit::IconCache::instance().paint(p, QRectF((width() - 14) / 2.0, 5, 14, 14), kBackTopArrow);
    p.setFont(seriesFont(10));
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 20, width(), 12), Qt::AlignCenter, QStringLiteral("顶部"));
}

}  // namespace pelk
