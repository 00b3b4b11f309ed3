/*
 * Picks the mark for the offered tier and wraps it in an image widget of fixed size, parented to
 * the caller's widget.
 */
#include "pelk_video_paly/biz/ai/widgets/member_mark.h"

#include "pelk_video_paly/component/image_widget.h"

namespace pelk {

QString MemberMark::asset(bool isSVip) {
    // True means the user already holds SVIP, so the zvip mark is chosen.
    return isSVip ? QStringLiteral("assets/images/video_player/video_player_aipay_zvip_mark.svg")
                  : QStringLiteral("assets/images/video_player/video_player_aipay_svip_mark.svg");
}

ImageWidget* buildMemberMark(bool isSVip, QWidget* parent) {
    // The marks carry their own colours: never tinted.
    return new ImageWidget(MemberMark::asset(isSVip), MemberMark::kWidth, MemberMark::kHeight, std::nullopt,
                           parent);
}

}  // namespace pelk
