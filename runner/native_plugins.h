#pragma once

#include <memory>
#include <string>

#include "plugins/app_monitor_plugin.h"
#include "plugins/clipboard_plugin.h"
#include "plugins/start_time_plugin.h"
#include "plugins/webview_sim/webkit_host_sim.h"
#include "plugins/webview_sim/windows_engine_sim.h"

namespace runner {

// The playback engine named by `--engine`, behind its channels for as long as the
// returned owner lives. Throws std::invalid_argument for a name it does not know.
std::shared_ptr<void> startEngine(const std::string& name);

// The native side of every channel the app calls into: the outside plug-ins of the
// desktop host, stood in for by ours.
class NativePlugins {
public:
    explicit NativePlugins(const std::string& engine);

private:
    plugins::AppMonitorPlugin m_appMonitor;
    plugins::StartTimePlugin m_startTime;
    plugins::ClipboardPlugin m_clipboard;
    webview_sim::WindowsEngineSim m_sarnWebview;
    webview_sim::WindowsEngineSim m_webview2;
    webview_sim::WebKitHostSim m_webkit;
    std::shared_ptr<void> m_engine;
};

}  // namespace runner
