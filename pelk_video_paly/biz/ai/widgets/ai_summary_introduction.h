#pragma once

#include <QWidget>

class QLabel;

namespace pelk {

class AiPrimaryButton;
class AiProtocolRow;

// The offer to make a summary of the video: what it gives, the agreement while the
// user has not granted it, and "立即生成" with the free badge while generation is free
// today.
class AiSummaryIntroduction : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 240;
    static constexpr int kButtonHeight = 50;
    static constexpr const char* kFreeBadge = "assets/images/video_player/video_player_pay_corner_free.png";
    static constexpr const char* kPicture = "assets/images/video_player/ai_summary_first_use.png";

    AiSummaryIntroduction(bool isGrant, bool isFreeLimit, QWidget* parent = nullptr);

    // Null while the agreement is granted.
    AiProtocolRow* protocolRow() const { return m_protocol; }
    AiPrimaryButton* generateButton() const { return m_generate; }

private:
    void generate();

    bool m_isGrant;
    AiProtocolRow* m_protocol = nullptr;
    AiPrimaryButton* m_generate;
};

}  // namespace pelk
