#pragma once

#include <QWidget>

#include "toolkit/store/store_connector.h"

namespace toolkit {
class Tooltip;
}

namespace pelk {

// Enters or leaves full screen; icon and tooltip follow the store.
class FullScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIconSize = 32;

    explicit FullScreen(QWidget* parent = nullptr);

    QString icon() const;
    toolkit::Tooltip* tooltip() const { return m_tooltip; }
    QSize sizeHint() const override { return {kIconSize, kIconSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_fullScreen = false;
    toolkit::Tooltip* m_tooltip;
    toolkit::StoreConnector<bool> m_vm{this};
};

}  // namespace pelk
