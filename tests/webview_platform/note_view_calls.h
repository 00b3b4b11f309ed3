/*
 * Takes one web view through a note view's set-up and keeps what the platform reports, so that a
 * test can compare plain strings and vectors afterwards. The set-up wires the callbacks of the
 * controller and the delegate to the recording fields first and loads the page near the end; the
 * callbacks go on appending after the set-up task has finished. They capture the object's address,
 * so it must stay in place for as long as the view can call back.
 */
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/async/task.h"
#include "webview_platform/webview_platform.h"

namespace testenv {

// What a page host sees of one web view built the way the note view builds it, through
// the platform interface alone: the same calls run on every platform's client.
struct NoteViewCalls {
    std::shared_ptr<webview_platform::PlatformWebViewController> controller;
    std::shared_ptr<webview_platform::PlatformNavigationDelegate> delegate;
    // A URL change without a URL is kept as "none"; an error is kept as its code, a space and its
    // URL, or "none" for the URL.
    std::vector<std::string> started, finished, urls, errors, messages;
    // Each request is kept as its types and its origin, whether it was granted or denied.
    std::vector<std::pair<std::set<std::string>, std::string>> permissions;
    std::string userAgent;
    // Stays empty when the second registration does not throw, so comparing it with the expected
    // text also proves that the exception came.
    std::string duplicateChannelError;
    std::string schemelessLoadError;

    // The note view's set-up in its order, up to and including the load of `uri`. Every
    // argument is a named local: GCC 12 destroys some temporaries of a co_await twice.
    // Media requests are granted for `grantOrigin` only.
    toolkit::Task<void> setUp(webview_platform::WebViewPlatform& platform, std::string uri,
                              std::string grantOrigin) {
        using namespace webview_platform;
        PlatformWebViewControllerCreationParams params{.allowsInlineMediaPlayback = true};
        controller = platform.createPlatformWebViewController(std::move(params));
        co_await controller->setJavaScriptMode(JavaScriptMode::unrestricted);
        delegate = platform.createPlatformNavigationDelegate();
        delegate->setOnPageStarted([this](std::string url) { started.push_back(std::move(url)); });
        delegate->setOnPageFinished([this](std::string url) { finished.push_back(std::move(url)); });
        delegate->setOnUrlChange(
            [this](std::optional<std::string> url) { urls.push_back(url.value_or("none")); });
        delegate->setOnWebResourceError([this](WebResourceError e) {
            errors.push_back(std::to_string(e.errorCode) + " " + e.url.value_or("none"));
        });
        // The delegate gets its callbacks before it is attached, and is attached before any load,
        // so the first page events already have a listener.
        co_await controller->setPlatformNavigationDelegate(delegate);
        // `grantOrigin` is captured by copy because a request can arrive after this coroutine and
        // its parameters are gone.
        controller->setOnPlatformPermissionRequest(
            [this, grantOrigin](PlatformWebViewPermissionRequest request) {
                permissions.emplace_back(request.types(), request.origin());
                // The match is on the exact string: the same origin written with a trailing slash
                // would be denied.
                if (request.origin() == grantOrigin)
                    request.grant();
                else
                    request.deny();
            });
        JavaScriptChannelParams channel{"macWebView",
                                        [this](std::string text) { messages.push_back(std::move(text)); }};
        co_await controller->addJavaScriptChannel(std::move(channel));
        // The empty handler makes a wrongful replacement visible: the page's texts would then be
        // missing from `messages`.
        JavaScriptChannelParams again{"macWebView", [](std::string) {}};
        try {
            co_await controller->addJavaScriptChannel(std::move(again));
        } catch (const std::invalid_argument& e) {
            duplicateChannelError = e.what();
        }
        std::function<void(JavaScriptLogLevel, std::string)> ignoreConsole = [](JavaScriptLogLevel,
                                                                                std::string) {};
        co_await controller->setOnConsoleMessage(std::move(ignoreConsole));
        LoadRequestParams schemeless{"note.example/page", {}};
        // Caught here so that the refused request does not end the set-up before the real load.
        try {
            co_await controller->loadRequest(std::move(schemeless));
        } catch (const std::invalid_argument& e) {
            schemelessLoadError = e.what();
        }
        LoadRequestParams page{uri, {}};
        co_await controller->loadRequest(std::move(page));
        userAgent = co_await controller->getUserAgent();
        // An agent "X" is set to "X Safari/", while `userAgent` keeps the text as it was read,
        // without the suffix.
        if (userAgent.find("Safari") == std::string::npos) {
            std::string withSafari = userAgent + " Safari/";
            co_await controller->setUserAgent(std::move(withSafari));
        }
        co_await controller->setBackgroundTransparent();
    }
};

}  // namespace testenv
