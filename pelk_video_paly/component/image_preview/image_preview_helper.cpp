/*
 * Runs the picture viewer as a modal over a remembered window and keeps a flag that is set for as
 * long as it is open. The window must be set before the first show, or the call ends without
 * opening anything. The flag and the window live in one shared instance.
 */
#include "pelk_video_paly/component/image_preview/image_preview_helper.h"

#include "pelk_video_paly/component/image_preview/image_preview_viewer.h"
#include "toolkit/core/singletons.h"
#include "toolkit/ui/modal_layer.h"
#include "toolkit/ui/overlay_host.h"

namespace pelk {

ImagePreviewHelper& ImagePreviewHelper::instance() {
    return toolkit::Singleton<ImagePreviewHelper>::instance();
}

void ImagePreviewHelper::setContext(QWidget* window) {
    instance().m_context = window;
}

bool ImagePreviewHelper::isImagePreviewHelperShowing() {
    return instance().m_showing;
}

toolkit::Task<void> ImagePreviewHelper::show(std::vector<ImagePreviewItem> list, int index,
                                             ImagePreviewOptions options) {
    auto& self = instance();
    if (self.m_showing || !self.m_context || list.empty()) co_return;
    // Set before the first suspension, so a second call made meanwhile sees it and returns.
    self.m_showing = true;
    auto* viewer = new ImagePreviewViewer(std::move(list), index, std::move(options));
    toolkit::ModalOptions modal;
    modal.name = "ImagePreviewViewer";
    modal.placement = toolkit::placements::fill;
    modal.barrierColor = Qt::transparent;
    try {
        co_await toolkit::showModal<bool>(self.m_context, viewer, std::move(modal));
    } catch (...) {
        // The singleton may be gone when the wait ends, so it is looked up afresh instead of
        // through `self`.
        if (toolkit::Singleton<ImagePreviewHelper>::exists()) instance().m_showing = false;
        throw;
    }
    // Whatever closed it.
    if (toolkit::Singleton<ImagePreviewHelper>::exists()) instance().m_showing = false;
}

}  // namespace pelk
