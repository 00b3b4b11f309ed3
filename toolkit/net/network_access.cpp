#include "toolkit/net/network_access.h"

#include <cstdint>
#include <map>
#include <vector>

namespace toolkit {

namespace {
std::vector<NetworkAccessHook>& hooks() {
    static std::vector<NetworkAccessHook> list;
    return list;
}
std::map<std::uint64_t, RequestOpenedHook>& openedHooks() {
    static std::map<std::uint64_t, RequestOpenedHook> all;
    return all;
}
}  // namespace

QNetworkReply* NetworkAccessManager::createRequest(Operation operation, const QNetworkRequest& request,
                                                   QIODevice* outgoingData) {
    QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, request, outgoingData);
    // A hook may end its own subscription while it runs: call a copy.
    const auto current = openedHooks();
    for (const auto& [id, hook] : current) hook(operation, request, reply);
    return reply;
}

std::unique_ptr<QNetworkAccessManager> createNetworkAccessManager() {
    auto manager = std::make_unique<NetworkAccessManager>();
    for (const auto& hook : hooks()) hook(*manager);
    return manager;
}

void installNetworkAccessHook(NetworkAccessHook hook) {
    hooks().push_back(std::move(hook));
}

void clearNetworkAccessHooks() {
    hooks().clear();
}

Subscription onRequestOpened(RequestOpenedHook hook) {
    static std::uint64_t next = 0;
    const auto id = ++next;
    openedHooks().emplace(id, std::move(hook));
    return Subscription([id] { openedHooks().erase(id); });
}

}  // namespace toolkit
