#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "pelk_video_paly/component/image_preview/image_preview_item.h"
#include "toolkit/async/task.h"

namespace pelk {

// What a preview may do besides showing, and what its opener hears.
struct ImagePreviewOptions {
    bool enableCopy = true;
    bool enableDownload = true;
    std::function<void()> onCopy;
    std::function<void()> onDownload;
    // The picture shown, and whether it loaded.
    std::function<void(const ImagePreviewItem&, bool)> onLoadFinish;
};

// Opens the picture viewer over the video window, one at a time. The video window
// hands over its context whenever it lays itself out.
class ImagePreviewHelper {
public:
    static ImagePreviewHelper& instance();

    static void setContext(QWidget* window);
    static bool isImagePreviewHelperShowing();

    // Completes when the viewer closes; while one is open the call is dropped.
    [[nodiscard]] static toolkit::Task<void> show(std::vector<ImagePreviewItem> list, int index,
                                                  ImagePreviewOptions options = {});

private:
    QPointer<QWidget> m_context;
    bool m_showing = false;
};

}  // namespace pelk
