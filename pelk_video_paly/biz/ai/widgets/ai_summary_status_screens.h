#pragma once

#include <QWidget>

#include "pelk_video_paly/biz/ai/ai_page_err.h"

class QLabel;

namespace pelk {

class AiGeneratingImage;
class AiPrimaryButton;

// The tab while the summary is being made: the animation above its promise of time.
class AiSummaryGeneratingScreen : public QWidget {
    Q_OBJECT
public:
    explicit AiSummaryGeneratingScreen(QWidget* parent = nullptr);
    AiGeneratingImage* image() const { return m_image; }
    QString text() const;

private:
    AiGeneratingImage* m_image;
    QLabel* m_text;
};

// A picture (144 by 144) above a message, and optionally a button: the not-supported
// and the error screens.
class AiSummaryMessageScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kImageSize = 144;
    static constexpr const char* kNotSupportImage = "assets/images/video_player/ai_summary_not_support.png";
    static constexpr const char* kNetworkErrImage =
        "assets/images/video_player/video_palyer_ai_network_err.png";

    AiSummaryMessageScreen(const QString& image, const QString& text, QWidget* parent = nullptr);

    QString image() const { return m_image; }
    QString text() const;
    // The button under the message, null without one.
    AiPrimaryButton* button() const { return m_button; }

protected:
    void addButton(AiPrimaryButton* button);

private:
    QString m_image;
    QLabel* m_text;
    AiPrimaryButton* m_button = nullptr;
};

// "当前视频暂不支持生成总结".
class AiSummaryNotSupportScreen : public AiSummaryMessageScreen {
    Q_OBJECT
public:
    explicit AiSummaryNotSupportScreen(QWidget* parent = nullptr);
};

// The error's message with the network or the general picture, and "立即重试" while
// the error can be retried: the retry runs the entry check as the user's own.
class AiSummaryErrorScreen : public AiSummaryMessageScreen {
    Q_OBJECT
public:
    static constexpr int kRetryWidth = 100;
    static constexpr int kRetryHeight = 40;

    explicit AiSummaryErrorScreen(const AIPageErr& err, QWidget* parent = nullptr);
    // The "error_type" of its statistics: 1 network, 2 any other.
    int errorType() const { return m_errorType; }

private:
    int m_errorType;
};

}  // namespace pelk
