/*
 * Builds the native plug-ins, giving each of the two Windows web view simulators its own channel
 * name and choosing the playback engine by name.
 */
#include "runner/native_plugins.h"

#include <stdexcept>

#include "plugins/mpv_engine/mpv_engine.h"
#include "plugins/sim_engine/sim_engine.h"
#include "webview_windows_ex/webview_controller.h"

namespace runner {

std::shared_ptr<void> startEngine(const std::string& name) {
    if (name == "mpv") return std::make_shared<plugins::MpvEngine>();
    if (name == "sim") return std::make_shared<plugins::SimEngine>();
    throw std::invalid_argument("unknown engine \"" + name + "\" (known: mpv, sim)");
}

// Members are built in declaration order, m_engine last, so an unknown engine name throws after
// the others exist and they are destroyed again.
NativePlugins::NativePlugins(const std::string& engine)
    : m_sarnWebview("sarn.webview.win"),
      m_webview2(webview_windows_ex::WebviewController::kPluginChannel),
      m_engine(startEngine(engine)) {}

}  // namespace runner
