#pragma once

#include <QWidget>
#include <cstdint>

class QLabel;

namespace pelk {

class PayButton;

// The courseware's purchase guide once the user's extractions are used up: what the
// user's tier has reached and, below SVIP+, the next tier's monthly count and its
// purchase button ("已支付并重试" while the purchase page is open).
class CoursePayGuide : public QWidget {
    Q_OBJECT
public:
    struct Tier {
        bool isSvip = false;
        bool isSvipPlus = false;
        std::int64_t rightCount = 0;
    };

    CoursePayGuide(Tier tier, bool paying, QWidget* parent = nullptr);

    static QString titleOf(const Tier& tier);
    QString title() const;
    // The offer line's texts, left to right, with "[mark]" where the membership mark is;
    // empty for SVIP+.
    QStringList offerLine() const { return m_offer; }
    PayButton* button() const { return m_button; }
    QWidget* memberMark() const { return m_mark; }

private:
    void pay();

    Tier m_tier;
    bool m_paying;
    QLabel* m_title;
    QStringList m_offer;
    QWidget* m_mark = nullptr;
    PayButton* m_button = nullptr;
};

}  // namespace pelk
