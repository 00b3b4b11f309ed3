#pragma once

#include <exception>
#include <memory>
#include <optional>

#include "pelk_video_paly/apis/request_service.h"
#include "tests/pelk_video_paly/support/cloud_env.h"

namespace testenv {

// A request of the request service to "/slow", which the cloud answers only after 5 s,
// cancelled once the cloud has it; the caller's outcome once it has ended.
inline std::shared_ptr<probe::Outcome<pelk::HttpReply>> sendSlowThenCancel(CloudEnv& cloud) {
    auto slow = fake_cloud::HttpAnswer::json("{}");
    slow.delayMs = 5000;
    cloud.server.script("GET", "/slow", slow);
    pelk::CancelToken token;
    pelk::RequestArgs args;
    args.cancelToken = token;
    auto outcome = runOnCloud(pelk::service().request("/slow", args),
                              [&] { return !cloud.server.requestsTo("/slow").empty(); });
    token.cancel();
    continueOnCloud(outcome);
    return outcome;
}

// The kind of the request service's error a task ended with; none when it succeeded or
// failed with anything else.
template <class T>
std::optional<pelk::HttpErrorType> httpErrorOf(const probe::Outcome<T>& outcome) {
    if (!outcome.error) return std::nullopt;
    try {
        std::rethrow_exception(outcome.error);
    } catch (const pelk::HttpError& error) {
        return error.type;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace testenv
