/*
 * Ties a controller's web view to a Qt widget and encodes the identifier by which the host can
 * find that view. The params choose the instance manager, and `creationParams` looks the web view
 * up in it.
 */
#include "webview_webkit/webkit_webview_widget.h"

#include <functional>
#include <stdexcept>

#include "toolkit/channels/standard_message_codec.h"
#include "webview_webkit/webkit_webview_controller.h"

namespace webview_webkit {
namespace {

// Mixes by position, so the same values combined in another order generally give another hash.
std::size_t combineWidgetHash(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

// A null instance manager stands for the global one, so the stored pointer can be used without a
// check.
WebKitWebViewWidgetCreationParams::WebKitWebViewWidgetCreationParams(
    std::shared_ptr<WebKitWebViewController> controller_, Qt::LayoutDirection layoutDirection_,
    InstanceManager* instanceManager_)
    : controller(std::move(controller_)),
      layoutDirection(layoutDirection_),
      instanceManager(instanceManager_ ? instanceManager_ : &NSObject::globalInstanceManager()) {}

// Hashes the controller and the manager by address, not by content.
std::size_t WebKitWebViewWidgetCreationParams::hash() const {
    std::size_t seed = std::hash<const void*>{}(controller.get());
    seed = combineWidgetHash(seed, std::hash<int>{}(static_cast<int>(layoutDirection)));
    return combineWidgetHash(seed, std::hash<const void*>{}(instanceManager));
}

WebKitWebViewWidget::WebKitWebViewWidget(WebKitWebViewWidgetCreationParams params, QWidget* parent)
    : QWidget(parent), m_params(std::move(params)) {
    setLayoutDirection(m_params.layoutDirection);
}

toolkit::Bytes WebKitWebViewWidget::creationParams() const {
    // The web view must be registered with this same manager; one held by another has no
    // identifier here, and the call throws.
    const auto identifier = m_params.instanceManager->getIdentifier(m_params.controller->webView().get());
    if (!identifier) throw std::logic_error("the web view is not held by the widget's instance manager");
    return toolkit::StandardMessageCodec().encodeMessage(toolkit::StandardValue(*identifier));
}

}  // namespace webview_webkit
