#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace pelk {

// The gold purchase button of the AI purchase guides (summary and courseware). The
// offer of SVIP+ to an SVIP member carries a sheen over the gold, the SVIP+ corner
// badge and the SVIP+ text colour.
class PayButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 50;
    static constexpr int kFontPixels = 16;
    static constexpr int kCornerWidth = 48;
    static constexpr int kCornerHeight = 18;
    static constexpr const char* kMask = "assets/images/video_player/video_player_pay_button_mask.png";
    static constexpr const char* kCorner = "assets/images/video_player/video_player_zvip_corner.png";
    static const QColor kGoldStart;
    static const QColor kGoldEnd;
    static const QColor kSVipText;
    static const QColor kZVipText;

    // `isSVip`: the user is an SVIP member, so the offer is SVIP+.
    PayButton(bool isSVip, const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    bool offersZVip() const { return m_isSVip; }
    QColor textColor() const { return m_isSVip ? kZVipText : kSVipText; }
    // Where the SVIP+ corner badge is drawn, in this view.
    QRect cornerRect() const { return {kWidth - kCornerWidth, 0, kCornerWidth, kCornerHeight}; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_isSVip;
    QString m_text;
};

// `buildPayButton` (tier is SVIP, text).
PayButton* buildPayButton(bool isSVip, const QString& text, QWidget* parent = nullptr);

}  // namespace pelk
