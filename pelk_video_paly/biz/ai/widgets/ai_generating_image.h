#pragma once

#include <QString>

#include "toolkit/ui/lottie_view.h"

namespace pelk {

// The animated picture of a generation under way (144 by 108), looping while shown. The
// ".gif" asset ships as our own vector animation under the same name plus ".json".
class AiGeneratingImage : public toolkit::LottieView {
    Q_OBJECT
public:
    static constexpr int kWidth = 144;
    static constexpr int kHeight = 108;
    static constexpr const char* kAsset = "assets/images/video_player/video_palyer_ai_generating.gif";

    explicit AiGeneratingImage(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

}  // namespace pelk
