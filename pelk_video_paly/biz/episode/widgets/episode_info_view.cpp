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
// The column is as high as the picture, 62 px, for two title lines, the gap and the
// detail: its texts are sized in pixels to fit it.
constexpr int kTitlePixels = 14;
constexpr int kDetailPixels = 12;
const QColor kDetailColor(255, 255, 255, 128);

QFont pixelFont(int pixels) {
    QFont font = textFont(pixels);
    font.setPixelSize(pixels);
    return font;
}
}  // namespace

EpisodeInfoView::EpisodeInfoView(const QString& thumbnail, const QString& title, const QString& detail,
                                 QWidget* parent)
    : QWidget(parent),
      m_thumbnail(new EpisodeThumbnail(thumbnail, kThumbnailSize, EpisodeThumbnail::kRadius, this)),
      m_title(new ClampedText(pixelFont(kTitlePixels), Qt::white, 2, this)),
      m_detail(new ClampedText(pixelFont(kDetailPixels), kDetailColor, 1, this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_title->setText(toWrapLineString(title));
    m_detail->setText(detail);
    const int left = kThumbnailSize.width() + kTextLeft;
    m_thumbnail->move(0, 0);
    m_title->setGeometry(left, 0, kTitleWidth, m_title->maxHeight());
    // The detail follows the title's lines, one or two.
    const int titleLines = std::max<int>(1, static_cast<int>(m_title->lines().size()));
    m_title->resize(kTitleWidth, m_title->maxHeight() / 2 * titleLines);
    const int detailTop = m_title->height() + kGap;
    m_detail->setGeometry(left, detailTop, kTitleWidth,
                          std::max(m_detail->maxHeight(), kThumbnailSize.height() - detailTop));
    setFixedSize(left + kTitleWidth + kTextRight, kThumbnailSize.height());
}

}  // namespace pelk
