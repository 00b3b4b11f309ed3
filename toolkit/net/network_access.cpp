#include "toolkit/net/network_access.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace toolkit {

namespace {
std::vector<NetworkAccessHook>& hooks() {
    static std::vector<NetworkAccessHook> list;
    return list;
}
// Replaced whole at each subscription's start and end, never changed in place: opening a
// request holds the list it started with, so a hook may end its own subscription while
// it runs, and a request costs no copy of the hooks.
using OpenedHooks = std::vector<std::pair<std::uint64_t, RequestOpenedHook>>;
std::shared_ptr<const OpenedHooks>& openedHooks() {
    static std::shared_ptr<const OpenedHooks> all = std::make_shared<const OpenedHooks>();
    return all;
}
}  // namespace

QNetworkReply* NetworkAccessManager::createRequest(Operation operation, const QNetworkRequest& request,
                                                   QIODevice* outgoingData) {
    QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, request, outgoingData);
    const std::shared_ptr<const OpenedHooks> current = openedHooks();
    for (const auto& [id, hook] : *current) hook(operation, request, reply);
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
    auto more = std::make_shared<OpenedHooks>(*openedHooks());
    more->emplace_back(id, std::move(hook));
    openedHooks() = std::move(more);
    return Subscription([id] {
        auto fewer = std::make_shared<OpenedHooks>(*openedHooks());
        std::erase_if(*fewer, [id](const auto& entry) { return entry.first == id; });
        openedHooks() = std::move(fewer);
    });
}

}  // namespace toolkit
