/*
 * Writes the common query keys into a request, three of them from launch arguments with a fixed
 * fallback each. A key already present is overwritten in place, so running the same request
 * through again adds no duplicates.
 */
#include "pelk_video_paly/apis/pre_handle_interceptor.h"

#include "pelk_video_paly/apis/shell_values.h"

namespace pelk {

namespace {
void putQuery(RequestOptions& request, const std::string& key, std::string value) {
    for (auto& [name, current] : request.query) {
        if (name == key) {
            current = std::move(value);
            return;
        }
    }
    request.query.emplace_back(key, std::move(value));
}
}  // namespace

void PreHandleInterceptor::setTrovParams(RequestOptions& request) {
    const auto& shell = shellValues();
    // The value is the three key names set below, run together in order.
    putQuery(request, "trov_param_str", "frprve");
    putQuery(request, "fr", shell.launchArg("fr").value_or("pc"));
    putQuery(request, "pr", shell.launchArg("pr").value_or("trovpro"));
    putQuery(request, "ve", shell.launchArg("appVersion").value_or("unknown"));
}

toolkit::Task<void> PreHandleInterceptor::onRequest(RequestOptions& request) {
    setTrovParams(request);
    co_return;
}

}  // namespace pelk
