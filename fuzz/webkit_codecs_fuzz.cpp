// The WebKit host's messages: the first byte picks a channel group, the rest is a
// message in that group's codec. Decoding must fail cleanly or give a value that
// encodes back to bytes decoding to the same encoding.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "toolkit/core/errors.h"
#include "webview_webkit/host_api_codecs.h"

namespace {

constexpr std::array<const char*, 9> kGroups = {"NSObjectHostApi",
                                                "NSObjectFlutterApi",
                                                "WKWebViewConfigurationHostApi",
                                                "WKUserContentControllerHostApi",
                                                "WKScriptMessageHandlerFlutterApi",
                                                "WKNavigationDelegateFlutterApi",
                                                "WKUIDelegateFlutterApi",
                                                "WKWebViewHostApi",
                                                "NSUrlHostApi"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto codec = webview_webkit::codecForGroup(kGroups[data[0] % kGroups.size()]);
    const std::span<const std::uint8_t> message(data + 1, size - 1);
    try {
        const auto value = codec->decodeMessage(message);
        const auto bytes = codec->encodeMessage(value);
        if (codec->encodeMessage(codec->decodeMessage(bytes)) != bytes) std::abort();
    } catch (const toolkit::FormatError&) {
    }
    return 0;
}
