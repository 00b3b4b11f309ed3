/*
 * Plays the platform side of the uploader's channel. The handler and the object share one state
 * through a shared pointer, so the handler never reaches into the object itself. "init" hands out
 * the completer's future, which a test settles with answerInit() or failInit().
 */
#include "tests/brel_uploader/fake_monitoring_sdk.h"

#include "brel_uploader/brel_uploader.h"
#include "toolkit/core/errors.h"

namespace testsdk {
namespace {

toolkit::MethodChannel sdkSide() {
    return toolkit::MethodChannel(brel::BrelUploader::kChannel, toolkit::ChannelSide::platform);
}

}  // namespace

FakeMonitoringSdk::FakeMonitoringSdk() {
    sdkSide().setMethodCallHandler(
        [state = m_state](toolkit::MethodCall call) -> toolkit::Task<toolkit::Json> {
            if (call.method == "init") {
                state->inits.push_back(call.arguments);
                return state->init.future();
            }
            // Any method other than "init" lands here and is answered at once.
            state->reports.push_back(call.arguments);
            return toolkit::ready(toolkit::Json());
        });
}

FakeMonitoringSdk::~FakeMonitoringSdk() {
    sdkSide().setMethodCallHandler({});
}

void FakeMonitoringSdk::answerInit() {
    m_state->init.complete(toolkit::Json());
}

void FakeMonitoringSdk::failInit() {
    m_state->init.completeError(toolkit::PlatformException("init_failed", "no credentials"));
}

}  // namespace testsdk
