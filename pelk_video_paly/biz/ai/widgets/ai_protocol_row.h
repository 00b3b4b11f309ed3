#pragma once

#include <QWidget>

#include "toolkit/async/subscription.h"

class QLabel;

namespace pelk {

// "我已阅读并同意《Pelk网盘AI服务协议》" with its check box, bound to the window's
// agreement flag (`UiState.isAiProtocolAgreed`): ticking or unticking sets it, and a
// change made elsewhere shows here. The link asks the main window for the agreement.
class AiProtocolRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxSize = 14;
    static const QColor kLinkColor;
    static const QColor kLinkHoverColor;

    explicit AiProtocolRow(QWidget* parent = nullptr);

    bool isChecked() const;
    // The check box and the link, in this view.
    QWidget* checkBox() const { return m_box; }
    QLabel* link() const { return m_link; }
    bool isLinkHovered() const { return m_linkHovered; }

private:
    void setLinkHovered(bool hovered);

    QWidget* m_box;
    QLabel* m_link;
    bool m_linkHovered = false;
    toolkit::Subscription m_agreed;
};

}  // namespace pelk
