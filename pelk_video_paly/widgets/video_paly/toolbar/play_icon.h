#pragma once

#include <QWidget>

#include "toolkit/store/store_connector.h"

namespace pelk {

// Play or pause: a tap toggles, the icon follows the store.
class PlayIcon : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIconSize = 32;

    explicit PlayIcon(QWidget* parent = nullptr);

    QString icon() const;
    QSize sizeHint() const override { return {kIconSize, kIconSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_playing = false;
    toolkit::StoreConnector<bool> m_vm{this};
};

}  // namespace pelk
