#pragma once

#include <QWidget>

#include "toolkit/store/store_connector.h"

namespace pelk {

class IconButton;

// The controls over the picture-in-picture window: close (with the Windows chrome),
// restore and play/pause. It covers the whole small window: a drag anywhere on it
// moves the window, and a pointer move over it brings the hidden controls back.
class PipControl : public QWidget {
    Q_OBJECT
public:
    struct VM {
        bool hoverOff = false;
        bool isPlaying = false;
        bool operator==(const VM&) const = default;
    };

    static constexpr int kCloseSize = 28;
    static constexpr int kClosePadding = 12;
    static constexpr int kButtonSize = 54;
    static constexpr int kButtonGap = 20;
    static constexpr int kBottomPadding = 24;

    explicit PipControl(QWidget* parent = nullptr);

    // None with the macOS chrome.
    IconButton* closeButton() const { return m_close; }
    IconButton* restoreButton() const { return m_restore; }
    IconButton* playButton() const { return m_play; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build(const VM& vm);
    void relayout();

    IconButton* m_close = nullptr;
    IconButton* m_restore;
    IconButton* m_play;
    toolkit::StoreConnector<VM> m_vm{this};
};

}  // namespace pelk
