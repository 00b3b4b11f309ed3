/*
 * Shows one courseware page as a fixed-size tile, driven by a status. The constructor derives the
 * first status from the node and, if there is a picture to fetch, starts a detached coroutine that
 * ends in loaded or failed. Status changes go through setStatus, which keeps the spinner child in
 * step and repaints; paintEvent then draws either the picture or a box with an icon and text. The
 * hover toolbox and the current-page border are independent of the status.
 */
#include "pelk_video_paly/biz/courseware/widget/course_page_image.h"

#include <QPainter>
#include <QPainterPath>

#include "pelk_video_paly/biz/courseware/course_node.h"
#include "pelk_video_paly/biz/courseware/widget/edit_toolbox.h"
#include "pelk_video_paly/biz/courseware/widget/rotate_loading/rotate_loading_image.h"
#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/network_image.h"
#include "pelk_video_paly/component/text_style.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {
namespace {

constexpr const char* kPageSpinnerIcon = "assets/images/video_player/courseware_pic_loading.png";
constexpr const char* kPageTipIcon = "assets/images/video_player/video_player_tip_icon.svg";
constexpr int kPageSpinnerSize = 14;
constexpr int kPageTipSize = 16;
constexpr int kPageIconGap = 6;
constexpr QRgb kPageBoxFill = 0xFF2A2B30;
constexpr QRgb kPageBoxBorder = 0x1AFFFFFF;
constexpr double kPageCurrentBorder = 1.5;

// The order of the tests matters. A node with neither id nor fid counts as still being inserted,
// and a risky page reports that even when its picture is missing as well. Loading is reached only
// with both a fid and a preview URL; a node that has an id but no fid, and is not risky, ends as
// uploadFailed.
CoursePageImage::Status initialPageStatus(const CourseNode& node) {
    if (node.id.empty() && node.fid.empty()) return CoursePageImage::Status::inserting;
    if (node.isRisk()) return CoursePageImage::Status::risky;
    if (node.fid.empty() || node.previewUrl.empty()) return CoursePageImage::Status::uploadFailed;
    return CoursePageImage::Status::loading;
}

}  // namespace

// The node must not be null, because the first status is read from it. m_node has to stay declared
// before m_status in the class: members are initialised in declaration order, and the node has
// already been moved out of the parameter by then.
CoursePageImage::CoursePageImage(std::shared_ptr<CourseNode> node, int index, int count,
                                 std::function<EditToolbox*(QWidget*)> makeToolbox, QWidget* parent)
    : QWidget(parent),
      m_node(std::move(node)),
      m_index(index),
      m_count(count),
      m_makeToolbox(std::move(makeToolbox)),
      m_status(initialPageStatus(*m_node)) {
    setFixedSize(kWidth, kHeight);
    // The status is already stored; setting it again creates and places the spinner where one is
    // needed.
    setStatus(m_status);
    if (m_status == Status::loading) toolkit::detach(load(QString::fromStdString(m_node->previewUrl)));
}

// Keeps one rule: m_spinner exists exactly while the status is inserting or loading. Going from
// one of these to the other keeps the widget and only moves it, since the width of the text
// differs.
void CoursePageImage::setStatus(Status status) {
    m_status = status;
    const bool spinning = status == Status::inserting || status == Status::loading;
    if (spinning && !m_spinner) {
        m_spinner = new RotateLoadingImage(QString::fromLatin1(kPageSpinnerIcon), this);
        m_spinner->setFixedSize(kPageSpinnerSize, kPageSpinnerSize);
    } else if (!spinning && m_spinner) {
        delete m_spinner;
        m_spinner = nullptr;
    }
    if (m_spinner) {
        // Font, gap and text must match those in paintEvent, which leaves an empty place for the
        // spinner at this same position. For a text 52 wide, left is (240 - 14 - 6 - 52) / 2 = 84.
        const int textWidth = QFontMetrics(pixelTextFont(12)).horizontalAdvance(boxText());
        const int left = (kWidth - kPageSpinnerSize - kPageIconGap - textWidth) / 2;
        m_spinner->move(left, (kHeight - kPageSpinnerSize) / 2);
        m_spinner->show();
    }
    update();
}

// The URL is taken by value, so the coroutine has its own copy after the caller has gone on.
toolkit::Task<void> CoursePageImage::load(QString url) {
    // Taken before the first suspension, while the widget certainly exists.
    const QPointer<CoursePageImage> self(this);
    QImage image;
    bool ok = false;
    try {
        image = co_await loadNetworkImage(url.toStdString());
        ok = true;
    } catch (const std::exception&) {
        ok = false;
    }
    // The widget can be deleted while the download is awaited, so no member may be touched before
    // this check.
    if (!self) co_return;
    // The image is stored before the status changes, so a repaint in the loaded state finds it.
    // After a failure it is a null image, which paintEvent does not draw.
    m_image = std::move(image);
    setStatus(ok ? Status::loaded : Status::failed);
}

QString CoursePageImage::boxText() const {
    switch (m_status) {
        case Status::inserting:
            return QStringLiteral("插入中...");
        case Status::risky:
            return QStringLiteral("课件内容违规");
        case Status::uploadFailed:
            return QStringLiteral("截图上传失败");
        case Status::loading:
            return QStringLiteral("加载中...");
        case Status::failed:
            return QStringLiteral("加载失败...");
        case Status::loaded:
            break;
    }
    return {};
}

QString CoursePageImage::pageNumber() const {
    // The index counts from zero: index 0 of 12 pages gives "1/12".
    return QStringLiteral("%1/%2").arg(m_index + 1).arg(m_count);
}

void CoursePageImage::setCurrent(bool current) {
    if (m_current == current) return;
    m_current = current;
    update();
}

EditToolbox* CoursePageImage::toolbox() const {
    return m_toolbox.data();
}

void CoursePageImage::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // The toolbox is made on the first entry and reused later. Should it be deleted elsewhere, the
    // QPointer becomes null and the next entry makes a new one. Without a factory, or when it
    // returns null, the image has no tools.
    if (!m_toolbox && m_makeToolbox) m_toolbox = m_makeToolbox(this);
    if (!m_toolbox) return;
    // Placed anew on each entry, from the width the toolbox has at that time.
    m_toolbox->move(kWidth - kToolboxInset - m_toolbox->width(), kToolboxInset);
    m_toolbox->show();
    m_toolbox->raise();
}

void CoursePageImage::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (m_toolbox) m_toolbox->hide();
}

void CoursePageImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so that the one pixel border falls on whole pixels and stays inside
    // the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    if (m_status == Status::loaded) {
        painter.save();
        painter.setClipPath(clip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Fitted to the width, centred upright.
        const QSizeF scaled = QSizeF(m_image.size()).scaled(QSizeF(kWidth, 1e6), Qt::KeepAspectRatio);
        // The huge height bound leaves the width as the deciding one. A 1600 by 1200 picture
        // becomes 240 by 180 and starts at (135 - 180) / 2 = -22.5, so the clip cuts equal strips
        // off its top and bottom; a 16:9 picture fits exactly.
        painter.drawImage(QRectF(QPointF(0, (kHeight - scaled.height()) / 2), scaled), m_image);
        painter.restore();
    } else {
        painter.setPen(QPen(QColor::fromRgba(kPageBoxBorder), 1));
        painter.setBrush(QColor::fromRgba(kPageBoxFill));
        painter.drawRoundedRect(box, kRadius, kRadius);
        const QString text = boxText();
        const QFont font = pixelTextFont(12);
        const int textWidth = QFontMetrics(font).horizontalAdvance(text);
        // The spinner is a child widget that paints itself, so only its room is reserved here; the
        // other statuses get the tip icon drawn in that place.
        const bool spinner = m_spinner != nullptr;
        const int icon = spinner ? kPageSpinnerSize : kPageTipSize;
        const int left = (kWidth - icon - kPageIconGap - textWidth) / 2;
        if (!spinner) {
            toolkit::IconCache::instance().paint(
                painter, QRectF(left, (kHeight - kPageTipSize) / 2.0, kPageTipSize, kPageTipSize),
                assetResource(QString::fromLatin1(kPageTipIcon)));
        }
        painter.setFont(font);
        painter.setPen(QColor(255, 255, 255, 128));
        painter.drawText(QRect(left + icon + kPageIconGap, 0, textWidth + 2, kHeight),
                         Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    // The page number over the bottom right corner.
    const QFont numberFont = pixelTextFont(10);
    painter.setFont(numberFont);
    const QString number = pageNumber();
    const QFontMetrics metrics(numberFont);
    const QRect numberBox(kWidth - 6 - metrics.horizontalAdvance(number), kHeight - 4 - metrics.height(),
                          metrics.horizontalAdvance(number), metrics.height());
    // A dark copy one pixel lower is drawn first, as a shadow that keeps the light digits readable
    // on a bright picture.
    painter.setPen(QColor(0, 0, 0, 120));
    painter.drawText(numberBox.translated(0, 1), Qt::AlignCenter, number);
    painter.setPen(QColor(255, 255, 255, 204));
    painter.drawText(numberBox, Qt::AlignCenter, number);
    if (m_current) {
        painter.setPen(QPen(Qt::white, kPageCurrentBorder));
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on its path, so half its width, 0.75, is taken off each side to keep
        // the whole stroke inside the widget.
        const double inset = kPageCurrentBorder / 2;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kRadius, kRadius);
    }
}

}  // namespace pelk
