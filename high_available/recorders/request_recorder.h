#pragma once

#include <QNetworkAccessManager>
#include <memory>

#include "high_available/stages.h"
#include "toolkit/async/subscription.h"

class QNetworkReply;

namespace ha {

// Times every HTTP request of the process from its opening to its first response head
// (after the redirects the reply follows itself) and records its outcome once: the
// status, or -1 with the error text when no head came. It only watches the reply; the
// caller sees it exactly as before.
class RequestRecorder : public BaseRecorder {
public:
    RequestRecorder();
    void onReceivedEvent(const std::shared_ptr<BaseEvent>&) override {}

    // The method as recorded: the verb as sent, or the convenience call's name ("get").
    static std::string methodOf(QNetworkAccessManager::Operation operation, const QNetworkRequest& request);

private:
    void watch(QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
               QNetworkReply* reply);

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    toolkit::Subscription m_opened;
};

}  // namespace ha
