/*
 * Turns a caught exception into a code and a masked message, and sends such a pair to monitoring
 * as a failure record.
 */
#include "pelk_video_paly/store/effects/play_failure.h"

#include "pelk_video_paly/apis/http_types.h"
#include "pelk_video_paly/brel/brel.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/async/uncaught.h"
#include "toolkit/core/redact.h"

namespace pelk {

namespace {
constexpr std::int64_t kRequestFailureWithoutCode = 40200;
}

// Rethrowing is the way to get at the type behind the pointer, which must not be null: rethrowing
// a null one is undefined.
PlayFailure playFailureOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const HttpError& e) {
        PlayFailure failure;
        failure.code = kRequestFailureWithoutCode;
        // The preset code stays when there is no reply, the body is not an object, or it lacks
        // "code".
        if (e.reply && e.reply->data.is_object() && e.reply->data.contains("code")) {
            failure.code = Tools::parseInt(e.reply->data["code"]);
        }
        // With a reply the message is its whole body as JSON text, masked because it ends up in
        // the monitoring record.
        failure.message = toolkit::redact(e.reply ? e.reply->data.dump() : std::string(e.what()));
        return failure;
    } catch (...) {
        return PlayFailure{-1, toolkit::redact(toolkit::describeException(std::current_exception()))};
    }
}

void reportPlayFailure(const std::string& message, BrelCode code, std::int64_t startMs,
                       const std::string& fid, const PlayFailure& failure) {
    Monitor m;
    m.msg = message;
    m.code = code;
    m.cost = static_cast<double>(cost(startMs));
    m.c1 = std::to_string(failure.code);
    m.c2 = fid;
    m.data = ha::CustomValues{{"b1", failure.message}, {"b2", ""}};
    Brel::fail(m);
}

}  // namespace pelk
