#pragma once

#include <QWidget>
#include <cstdint>

class QLabel;

namespace pelk {

class PayButton;

// The allowance is used up: what the user's tier may still buy, and the purchase
// button. In its paying form (the purchase page was opened) the button says the
// payment is done and submits again. An SVIP+ member has nothing left to buy.
class AiSummaryPayGuide : public QWidget {
    Q_OBJECT
public:
    enum class Tier { none, svip, zvip };
    struct VM {
        Tier tier = Tier::none;
        bool paying = false;
        std::int64_t svipCount = 200;
        std::int64_t zvipCount = 1000;
    };
    static constexpr const char* kPicture = "assets/images/video_player/video_palyer_ai_exception.png";

    explicit AiSummaryPayGuide(const VM& vm, QWidget* parent = nullptr);

    QString title() const;
    // The offer's texts as shown, left to right ("也可升级", "尊享每月", "200", …); empty
    // for an SVIP+ member.
    QStringList offerTexts() const;
    // Null for an SVIP+ member.
    QWidget* offerRow() const { return m_offer; }
    QWidget* memberMark() const { return m_mark; }
    PayButton* button() const { return m_button; }

private:
    void pay();

    VM m_vm;
    QLabel* m_title;
    QWidget* m_offer = nullptr;
    QWidget* m_mark = nullptr;
    PayButton* m_button = nullptr;
};

}  // namespace pelk
