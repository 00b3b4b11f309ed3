// The shell's frames as the window receives them. The first byte picks the channel
// method; the rest is the frame text, in which the text "ID" stands for the id of the
// request the window has waiting, so that replies can reach a real caller.
#include <string>

#include "fuzz/fuzz_support.h"
#include "pelk_video_paly/bridge/bridge.h"
#include "toolkit/channels/method_channel.h"
#include "toolkit/core/errors.h"
#include "toolkit/json/json_parse.h"

namespace {

using toolkit::Json;

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const kMethods[] = {pelk::BridgeMethod::REQ, pelk::BridgeMethod::RES,
                                           pelk::BridgeMethod::BROADCAST};
    const char* method = kMethods[data[0] % 3];
    std::string frame = fuzzsupport::text(data + 1, size - 1);

    try {
        (void)pelk::Bridge::deserialize(frame);
    } catch (const toolkit::FormatError&) {
    }
    {
        toolkit::MethodChannel shell(pelk::Bridge::channelName, toolkit::ChannelSide::platform);
        std::string waitingId;
        shell.setMethodCallHandler([&waitingId](toolkit::MethodCall call) -> toolkit::Task<Json> {
            const auto sent = toolkit::parseJson(call.arguments.get<std::string>());
            if (call.method == pelk::BridgeMethod::REQ) waitingId = sent.at("id").get<std::string>();
            co_return Json();
        });
        pelk::bridge().setInboundHandlers({
            {"echo", [](Json args) -> toolkit::Task<Json> { co_return args; }},
            {"fail",
             [](Json) -> toolkit::Task<Json> {
                 throw toolkit::TypeError("refused");
                 co_return Json();
             }},
        });
        toolkit::detach(pelk::bridge().invoke("req", Json{{"k", 1}}));
        toolkit::drainPosted();
        replaceAll(frame, "\"ID\"", Json(waitingId).dump());
        toolkit::detach(shell.invokeMethod(method, frame));
        toolkit::drainPosted();
        shell.setMethodCallHandler({});
    }
    fuzzsupport::finishInput();
    return 0;
}
