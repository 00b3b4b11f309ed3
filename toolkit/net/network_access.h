#pragma once

#include <QNetworkAccessManager>
#include <functional>
#include <memory>

#include "toolkit/async/subscription.h"

class QNetworkReply;

namespace toolkit {

// Told of every request an access manager of the factory opens, with the reply the
// caller is about to get; it may watch the reply but never changes it.
using RequestOpenedHook = std::function<void(QNetworkAccessManager::Operation operation,
                                             const QNetworkRequest& request, QNetworkReply* reply)>;

// The access manager every HTTP client of the process uses: opening a request is the
// one point where the process-wide hooks see it.
class NetworkAccessManager : public QNetworkAccessManager {
    Q_OBJECT
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;
};

// Applied to every manager created after it was installed.
using NetworkAccessHook = std::function<void(QNetworkAccessManager&)>;

// A new access manager with every installed hook applied. Cookies are handled by the
// request service's own jar, never by the manager's.
std::unique_ptr<QNetworkAccessManager> createNetworkAccessManager();

void installNetworkAccessHook(NetworkAccessHook hook);
void clearNetworkAccessHooks();

// Every request opened from now on, by any manager of the factory, old or new, until
// the subscription ends.
[[nodiscard]] Subscription onRequestOpened(RequestOpenedHook hook);

}  // namespace toolkit
