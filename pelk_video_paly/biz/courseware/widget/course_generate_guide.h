#pragma once

#include <QWidget>

#include "toolkit/async/value_notifier.h"

class QLabel;

namespace pelk {

class CourseButton;

// The tick box of the AI agreement, following the window's agreement flag.
class CourseAgreementCheck : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 14;
    explicit CourseAgreementCheck(QWidget* parent = nullptr);
    bool checked() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    toolkit::Subscription m_watch;
};

// The offer to extract the video's courseware: what it does, an example, the AI
// agreement when the user has not yet accepted it, and "立即提取".
class CourseGenerateGuide : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 240;
    static constexpr int kButtonHeight = 50;
    static constexpr int kBadgeWidth = 40;
    static constexpr int kBadgeHeight = 16;
    static constexpr std::int64_t kSubmitThrottleMs = 1500;

    CourseGenerateGuide(bool needGrant, bool freeBadge, QWidget* parent = nullptr);

    QWidget* agreementRow() const { return m_agreement; }
    CourseAgreementCheck* check() const { return m_check; }
    QLabel* link() const { return m_link; }
    CourseButton* button() const { return m_button; }
    QWidget* freeBadge() const { return m_badge; }
    bool isLinkHovered() const { return m_linkHovered; }

private:
    void extract();
    void setLinkHovered(bool hovered);

    bool m_needGrant;
    QWidget* m_agreement = nullptr;
    CourseAgreementCheck* m_check = nullptr;
    QLabel* m_link = nullptr;
    CourseButton* m_button;
    QWidget* m_badge = nullptr;
    bool m_linkHovered = false;
};

}  // namespace pelk
