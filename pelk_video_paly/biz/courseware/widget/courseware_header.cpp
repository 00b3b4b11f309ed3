/*
 * Builds the bar over the courseware list and the export menu that hangs from it. Taps on the two
 * left entries go straight to the owner's callbacks. The export entry instead reacts to the
 * pointer: the header filters its enter and leave events, opens a fresh menu on enter and starts a
 * delayed close on leave. A chosen row travels from the menu through the header's lambda to the
 * export callback.
 */
#include "pelk_video_paly/biz/courseware/widget/courseware_header.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/call_on_tap.h"
#include "pelk_video_paly/component/pop_menu.h"
#include "pelk_video_paly/component/text_style.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {
namespace {

constexpr int kHeaderEntryIcon = 16;
constexpr int kHeaderEntryGap = 4;
constexpr int kHeaderSidePadding = 12;

// An icon and its text, clickable.
class CourseHeaderEntry : public QWidget {
public:
    CourseHeaderEntry(QString icon, QString text, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_icon(std::move(icon)), m_text(std::move(text)) {
        setCursor(Qt::PointingHandCursor);
        // Measured with the same font paintEvent uses, so the fixed width fits the text. A text 48
        // pixels wide gives 16 + 4 + 48 + 2 = 70.
        const int textWidth = QFontMetrics(pixelTextFont(12)).horizontalAdvance(m_text);
        setFixedSize(kHeaderEntryIcon + kHeaderEntryGap + textWidth + 2, CoursewareHeader::kHeight);
        callOnTap(this, std::move(onTap));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        toolkit::IconCache::instance().paint(
            painter, QRectF(0, (height() - kHeaderEntryIcon) / 2.0, kHeaderEntryIcon, kHeaderEntryIcon),
            assetResource(m_icon));
        painter.setFont(pixelTextFont(12));
        painter.setPen(QColor(255, 255, 255, 204));
        painter.drawText(rect().adjusted(kHeaderEntryIcon + kHeaderEntryGap, 0, 0, 0),
                         Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }

private:
    QString m_icon;
    QString m_text;
};

// "导出课件", brighter while the pointer is over it.
class CourseExportEntry : public QWidget {
public:
    explicit CourseExportEntry(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("courseware-export"));
        setFixedSize(CoursewareHeader::kExportWidth, CoursewareHeader::kExportHeight);
        setAttribute(Qt::WA_Hover);
    }
    // Set by the header, not by this widget's own events, so the bright look can outlast the
    // pointer's leaving until the delayed close runs. Whoever changes it must also call update.
    bool hovered = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, hovered ? 46 : 20));
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
        painter.setFont(pixelTextFont(12));
        painter.setPen(QColor(255, 255, 255, hovered ? 255 : 204));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("导出课件"));
    }
};

}  // namespace

CourseExportMenu::CourseExportMenu(std::vector<CourseExportOption> options,
                                   std::function<void(CourseExportOption)> onExport, QWidget* parent)
    : MenuCard(parent), m_options(std::move(options)), m_onExport(std::move(onExport)) {
    // Without tracking, Qt sends move events only while a button is held, and the highlight would
    // not follow a plain hover.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setRows(kWidth, int(m_options.size()));
}

// Places the badge right after the label, so its position differs from row to row. The 12 is the
// text inset used in paintEvent and the font is the same; change them together. A label 60 pixels
// wide puts the badge 12 + 60 + 4 = 76 pixels from the row's left.
QRect CourseExportMenu::badgeRect(int index) const {
    const QRect row = rowRect(index);
    const int textWidth = QFontMetrics(pixelTextFont(12)).horizontalAdvance(label(index));
    return {row.left() + 12 + textWidth + 4, row.center().y() - kBadgeHeight / 2 + 1, kBadgeWidth,
            kBadgeHeight};
}

// The index must name an existing option, since at() throws std::out_of_range otherwise.
QString CourseExportMenu::label(int index) const {
    return QStringLiteral("导出") + QString::fromLatin1(m_options.at(size_t(index)).showName());
}

void CourseExportMenu::paintEvent(QPaintEvent* event) {
    MenuCard::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(pixelTextFont(12));
    for (int i = 0; i < int(m_options.size()); ++i) {
        const QRect row = rowRect(i);
        // The highlight goes down before the label and badge, so they stay on top of it. With
        // m_hovered at -1 no row matches.
        if (i == m_hovered) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 20));
            painter.drawRoundedRect(QRectF(row), 6, 6);
        }
        painter.setPen(QColor(255, 255, 255, 230));
        painter.drawText(row.adjusted(12, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, label(i));
        toolkit::IconCache::instance().paint(painter, QRectF(badgeRect(i)),
                                             assetResource(QString::fromLatin1(kBadge)));
    }
}

void CourseExportMenu::mouseMoveEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    // Repaints only when the pointer changes rows, not on every move within one.
    if (row == m_hovered) return;
    m_hovered = row;
    update();
}

void CourseExportMenu::leaveEvent(QEvent*) {
    m_hovered = -1;
    update();
}

// The row under the pointer at release decides, whichever row was pressed. A release outside the
// rows gives a negative index and does nothing.
void CourseExportMenu::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int row = rowAt(event->position().toPoint());
    if (row >= 0 && m_onExport) m_onExport(m_options.at(size_t(row)));
}

CoursewareHeader::CoursewareHeader(Callbacks callbacks, std::vector<CourseExportOption> exportOptions,
                                   QWidget* parent)
    : QWidget(parent),
      m_callbacks(std::move(callbacks)),
      m_options(std::move(exportOptions)),
      m_menu(std::make_unique<PopMenu>(this)) {
    setFixedHeight(kHeight);
    m_insert = new CourseHeaderEntry(
        QStringLiteral("assets/images/video_player/courseware_insert_frame.png"), QStringLiteral("插入截图"),
        [this] {
            // The callback is looked up at the moment of the tap, and an empty one is skipped.
            if (m_callbacks.insert) m_callbacks.insert();
        },
        this);
    auto* divider = new QWidget(this);
    divider->setFixedSize(1, 18);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.1);"));
    m_regenerate = new CourseHeaderEntry(
        QStringLiteral("assets/images/video_player/courseware_regenerate.svg"), QStringLiteral("重新生成"),
        [this] {
            if (m_callbacks.regenerate) m_callbacks.regenerate();
        },
        this);
    m_export = new CourseExportEntry(this);
    // The header learns of the pointer entering or leaving the export entry through this filter;
    // without it the menu would never open.
    m_export->installEventFilter(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kHeaderSidePadding, 0, kHeaderSidePadding, 0);
    row->setSpacing(12);
    row->addWidget(m_insert);
    row->addWidget(divider);
    row->addWidget(m_regenerate);
    // The stretch takes up the spare width and pushes the export entry to the right end.
    row->addStretch(1);
    row->addWidget(m_export);
}

// Defined here, where PopMenu is a complete type, as unique_ptr needs to delete it; the header
// file only declares the class.
CoursewareHeader::~CoursewareHeader() = default;

void CoursewareHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 10));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

// Only watches. The events are passed on to the base class, so the export entry still receives
// them.
bool CoursewareHeader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_export) {
        if (event->type() == QEvent::Enter) exportEntered();
        if (event->type() == QEvent::Leave) exportLeft();
    }
    return QWidget::eventFilter(watched, event);
}

// Cancelling comes first: coming back within 500 ms must stop the close still pending from the
// last leave, or it would shut the menu just opened. The menu is built anew on each entry from the
// current m_options, so changed options appear the next time the pointer enters.
void CoursewareHeader::exportEntered() {
    m_hide.cancel();
    m_exportHovered = true;
    static_cast<CourseExportEntry*>(m_export)->hovered = true;
    m_export->update();
    auto* menu = new CourseExportMenu(m_options, [this](CourseExportOption option) {
        // The menu is told to hide before the export callback runs, so whatever that callback
        // opens does not start under it.
        m_menu->hide(true);
        if (m_callbacks.exportAs) m_callbacks.exportAs(option);
    });
    m_menu->pop(menu, m_export, kMenuLeftOffset, PopMenu::Placement{.top = kMenuTopOffset});
}

// Starts the close instead of doing it at once. Until the timer fires, the entry stays bright and
// isExportHovered stays true. The timer is kept in m_hide so that exportEntered can cancel it.
void CoursewareHeader::exportLeft() {
    m_hide = toolkit::Timer::singleShot(kHideDelayMs, this, [this] {
        m_menu->hide();
        m_exportHovered = false;
        static_cast<CourseExportEntry*>(m_export)->hovered = false;
        m_export->update();
    });
}

}  // namespace pelk
