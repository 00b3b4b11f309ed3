#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "webview_platform/webview_platform.h"

namespace webview_qt {

class QtWebView;
class QtWebViewFactory;

class QtNavigationDelegate : public webview_platform::PlatformNavigationDelegate {};

// A web view of the Linux client behind the platform interface.
class QtWebViewController : public webview_platform::PlatformWebViewController,
                            public std::enable_shared_from_this<QtWebViewController> {
public:
    static std::shared_ptr<QtWebViewController> create(QtWebViewFactory& factory);
    ~QtWebViewController() override;

    // The engine's own widget; a QtWebViewWidget shows it.
    QWidget* viewWidget() const;

    [[nodiscard]] toolkit::Task<void> setJavaScriptMode(webview_platform::JavaScriptMode mode) override;
    [[nodiscard]] toolkit::Task<void> setPlatformNavigationDelegate(
        std::shared_ptr<webview_platform::PlatformNavigationDelegate> delegate) override;
    void setOnPlatformPermissionRequest(
        std::function<void(webview_platform::PlatformWebViewPermissionRequest)> callback) override {
        m_onPermissionRequest = std::move(callback);
    }
    using PlatformWebViewController::addJavaScriptChannel;
    [[nodiscard]] toolkit::Task<void> addJavaScriptChannel(
        webview_platform::JavaScriptChannelParams params) override;
    [[nodiscard]] toolkit::Task<void> setOnConsoleMessage(
        std::function<void(webview_platform::JavaScriptLogLevel, std::string)> callback) override;
    [[nodiscard]] toolkit::Task<void> loadRequest(webview_platform::LoadRequestParams params) override;
    [[nodiscard]] toolkit::Task<void> runJavaScript(std::string script) override;
    [[nodiscard]] toolkit::Task<std::string> getUserAgent() override;
    [[nodiscard]] toolkit::Task<void> setUserAgent(std::string userAgent) override;
    [[nodiscard]] toolkit::Task<void> reload() override;
    [[nodiscard]] toolkit::Task<void> setBackgroundTransparent() override;
    [[nodiscard]] toolkit::Task<void> setInspectable(bool inspectable) override;
    [[nodiscard]] toolkit::Task<void> sendMacMouseDownEvent() override;

private:
    QtWebViewController() = default;
    void reportError(webview_platform::WebResourceError error) const;

    std::unique_ptr<QtWebView> m_view;
    std::shared_ptr<QtNavigationDelegate> m_delegate;
    std::map<std::string, std::function<void(std::string)>> m_channels;
    std::function<void(webview_platform::PlatformWebViewPermissionRequest)> m_onPermissionRequest;
    std::function<void(webview_platform::JavaScriptLogLevel, std::string)> m_onConsoleMessage;
};

// The box that shows a controller's page. The page's widget is lent, not given: it goes
// back to its controller when the box goes, so a later box can show it again.
class QtWebViewWidget : public QWidget {
public:
    explicit QtWebViewWidget(std::shared_ptr<QtWebViewController> controller, QWidget* parent = nullptr);
    ~QtWebViewWidget() override;

    const std::shared_ptr<QtWebViewController>& controller() const { return m_controller; }

private:
    std::shared_ptr<QtWebViewController> m_controller;
};

// The Linux client as the system's web-view implementation. Registering it loads
// nothing: the client module is loaded when the first controller is made.
class QtWebViewPlatform : public webview_platform::WebViewPlatform {
public:
    static void registerWith();

    // Fails with std::runtime_error when the client is not installed or does not load.
    std::shared_ptr<webview_platform::PlatformWebViewController> createPlatformWebViewController(
        webview_platform::PlatformWebViewControllerCreationParams params) override;
    std::shared_ptr<webview_platform::PlatformNavigationDelegate> createPlatformNavigationDelegate() override;
    std::unique_ptr<QWidget> createPlatformWebViewWidget(
        std::shared_ptr<webview_platform::PlatformWebViewController> controller) override;
    std::unique_ptr<webview_platform::PlatformWebViewCookieManager> createPlatformCookieManager() override;
};

}  // namespace webview_qt
