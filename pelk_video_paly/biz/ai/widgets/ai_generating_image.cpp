#include "pelk_video_paly/biz/ai/widgets/ai_generating_image.h"

#include "pelk_video_paly/component/asset_path.h"

namespace pelk {

AiGeneratingImage::AiGeneratingImage(QWidget* parent) : toolkit::LottieView(parent) {
    setFixedSize(kWidth, kHeight);
    setSource(assetResource(QString::fromLatin1(kAsset) + QStringLiteral(".json")));
    setLooping(true);
}

// It turns only while someone can see it: a hidden tab costs no frames.
void AiGeneratingImage::showEvent(QShowEvent* event) {
    toolkit::LottieView::showEvent(event);
    play();
}

void AiGeneratingImage::hideEvent(QHideEvent* event) {
    toolkit::LottieView::hideEvent(event);
    stop();
}

}  // namespace pelk
