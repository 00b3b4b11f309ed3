#pragma once

#include <QWidget>
#include <functional>

namespace pelk {

class IconButton;

// The dark bar at the foot of the picture viewer: zoom out and in, previous and next
// for a list of two or more, and copy and download where allowed. Only its buttons
// take the pointer; a click on the bar itself reaches the viewer beneath.
class ImagePreviewFunctionBar : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> zoomOut;
        std::function<void()> zoomIn;
        std::function<void()> previous;
        std::function<void()> next;
        std::function<void()> copy;
        std::function<void()> download;
    };

    ImagePreviewFunctionBar(bool stepping, bool copyAndDownload, Actions actions, QWidget* parent = nullptr);

    // The bar's buttons by name ("zoomOut", "zoomIn", "previous", "next", "copy",
    // "download"); null when the bar has none of that name.
    QWidget* button(const char* name) const;
    // How many dividers the bar draws.
    int dividers() const { return m_dividers; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_dividers = 0;
};

}  // namespace pelk
