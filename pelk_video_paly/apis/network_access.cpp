/*
 * Builds access managers and runs a process-wide list of hooks on each, in installation order.
 * Clearing the list affects only managers created afterwards.
 */
#include "pelk_video_paly/apis/network_access.h"

#include <vector>

namespace pelk {

namespace {
std::vector<NetworkAccessHook>& hooks() {
    static std::vector<NetworkAccessHook> list;
    return list;
}
}  // namespace

std::unique_ptr<QNetworkAccessManager> createNetworkAccessManager() {
    auto manager = std::make_unique<QNetworkAccessManager>();
    // An empty hook would throw std::bad_function_call here.
    for (const auto& hook : hooks()) hook(*manager);
    return manager;
}

void installNetworkAccessHook(NetworkAccessHook hook) {
    hooks().push_back(std::move(hook));
}

void clearNetworkAccessHooks() {
    hooks().clear();
}

}  // namespace pelk
