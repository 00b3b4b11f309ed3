#pragma once

#include <QWidget>

#include "pelk_video_paly/store/app_state.h"
#include "toolkit/store/store_connector.h"

namespace pelk {

// The title bar's membership discount for a signed-in user without a membership:
// "特惠开会员" over its golden background, opening the shell's purchase page. Otherwise,
// and never for a share preview, an empty box.
class CloudSVipEnter : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kOfferSize{100, 26};
    static constexpr int kLeftMargin = 16;
    static constexpr int kIconSize = 20;
    static constexpr int kIconGap = 4;
    static constexpr const char* kPayEntry = "video_svip_discount";

    explicit CloudSVipEnter(QWidget* parent = nullptr);

    bool offerShown() const { return m_offer; }
    // The offer's box in this widget's coordinates.
    QRect offerRect() const { return QRect(QPoint(kLeftMargin, 0), kOfferSize); }
    void handleTap();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct VM {
        UserState user;
        bool isSharePreview = false;
        bool operator==(const VM&) const = default;
    };
    void build(const VM& vm);

    bool m_offer = false;
    toolkit::StoreConnector<VM> m_vm{this};
};

}  // namespace pelk
