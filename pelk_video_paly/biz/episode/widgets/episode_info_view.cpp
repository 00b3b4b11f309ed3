#include "pelk_video_paly/biz/episode/widgets/episode_info_view.h"

#include "pelk_video_paly/biz/episode/widgets/episode_thumbnail.h"
#include "pelk_video_paly/biz/series/model/series_tools.h"
#include "pelk_video_paly/component/clamped_text.h"
#include "pelk_video_paly/component/text_style.h"

namespace pelk {
namespace {
constexpr int kTextLeft = 10;
constexpr int kTextRight = 5;
constexpr int kGap = 6;
constexpr double kTitlePoints = 14;
constexpr double kDetailPoints = 12;
const QColor kDetailColor(255, 255, 255, 128);
}  // namespace

EpisodeInfoView::EpisodeInfoView(const QString& thumbnail, const QString& title, const QString& detail,
                                 QWidget* parent)
    : QWidget(parent),
      m_thumbnail(new EpisodeThumbnail(thumbnail, kThumbnailSize, EpisodeThumbnail::kRadius, this)),
      m_title(new ClampedText(textFont(kTitlePoints), Qt::white, 2, this)),
      m_detail(new ClampedText(textFont(kDetailPoints), kDetailColor, 1, this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_title->setText(toWrapLineString(title));
    m_detail->setText(detail);
    const int left = kThumbnailSize.width() + kTextLeft;
    m_thumbnail->move(0, 0);
    m_title->setGeometry(left, 0, kTitleWidth, m_title->maxHeight());
    // The detail follows the title's lines, one or two.
    const int titleLines = std::max<int>(1, static_cast<int>(m_title->lines().size()));
    m_title->resize(kTitleWidth, m_title->maxHeight() / 2 * titleLines);
    m_detail->setGeometry(left, m_title->height() + kGap, kTitleWidth, m_detail->maxHeight());
    setFixedSize(left + kTitleWidth + kTextRight, kThumbnailSize.height());
}

}  // namespace pelk
