#pragma once

#include <optional>
#include <string>

namespace webview_qt {

class QtWebViewFactory;

// The Linux web-view client: a module of ours on Qt WebEngine, kept out of the player
// and the App because linking the engine slows every start-up; it is loaded the first
// time a web view is needed.
class QtWebEngineClient {
public:
    // The Qt WebEngine version the client was built with, or none when the client is
    // not installed beside the player. Does not load it.
    static std::optional<std::string> installedVersion();

    // Loads the client on the first call (a few hundred milliseconds, once); none when it
    // is not installed or does not load.
    static QtWebViewFactory* factory();

    // Tests stand in for the installation: `version` is what installedVersion answers
    // until reset with std::nullopt for the outer optional.
    static void setInstalledVersionForTesting(std::optional<std::optional<std::string>> version);
};

}  // namespace webview_qt
