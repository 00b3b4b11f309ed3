#pragma once

#include <QWidget>
#include <cstddef>
#include <memory>
#include <string_view>

#include "toolkit/channels/standard_value.h"

namespace webview_webkit {

class InstanceManager;
class WebKitWebViewController;

struct WebKitWebViewWidgetCreationParams {
    explicit WebKitWebViewWidgetCreationParams(std::shared_ptr<WebKitWebViewController> controller,
                                               Qt::LayoutDirection layoutDirection = Qt::LeftToRight,
                                               InstanceManager* instanceManager = nullptr);

    std::shared_ptr<WebKitWebViewController> controller;
    Qt::LayoutDirection layoutDirection;
    // Touch gestures are never claimed from the native view: a desktop note page gets
    // pointer input directly, so there is no list of gesture recognizers to carry.
    InstanceManager* instanceManager;

    // Two views show the same native web view when they share controller and manager;
    // the layout direction does not make them different views.
    bool operator==(const WebKitWebViewWidgetCreationParams& other) const {
        return controller == other.controller && instanceManager == other.instanceManager;
    }
    std::size_t hash() const;
};

// The box the native web view is embedded in, keyed by its creation parameters.
class WebKitWebViewWidget : public QWidget {
public:
    // The kind of native view the host makes for this box.
    static constexpr std::string_view kViewType = "plugins.flutter.io/webview";

    explicit WebKitWebViewWidget(WebKitWebViewWidgetCreationParams params, QWidget* parent = nullptr);

    const WebKitWebViewWidgetCreationParams& params() const { return m_params; }
    // What the host is given to make the native view: the web view's identifier in the
    // standard message format, so that it finds the web view the controller built.
    toolkit::Bytes creationParams() const;

private:
    WebKitWebViewWidgetCreationParams m_params;
};

}  // namespace webview_webkit

template <>
struct std::hash<webview_webkit::WebKitWebViewWidgetCreationParams> {
    std::size_t operator()(const webview_webkit::WebKitWebViewWidgetCreationParams& params) const {
        return params.hash();
    }
};
