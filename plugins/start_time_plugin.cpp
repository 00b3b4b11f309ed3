/*
 * Works out when the current process started and answers it on a method channel as decimal text.
 * One parser takes the ticks after boot from the process's stat line, another takes the boot
 * second from the system-wide stat text, and processStartMs joins the two into epoch milliseconds.
 * Whatever cannot be read or parsed travels up as an empty optional and becomes a
 * PlatformException only at the channel.
 */
#include "plugins/start_time_plugin.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

#include "toolkit/channels/method_channel.h"
#include "toolkit/core/errors.h"

namespace plugins {
namespace {

toolkit::MethodChannel startTimeChannel() {
    return toolkit::MethodChannel(StartTimePlugin::kChannel, toolkit::ChannelSide::platform);
}

// Succeeds only when the whole text is one number in range: "12x", "12 " and empty text all give
// none.
std::optional<long long> numberOf(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A file that cannot be opened reads as empty text, which both parsers turn into none.
std::string readAll(const char* path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

[[nodiscard]] toolkit::Task<toolkit::Json> answerStartTime(toolkit::MethodCall call) {
    if (call.method != "getStartTime") throw toolkit::MissingPluginException(call.method);
    const auto start = StartTimePlugin::processStartMs();
    if (!start) throw toolkit::PlatformException("unavailable", "the process start time cannot be read");
    co_return toolkit::Json(std::to_string(*start));
}

}  // namespace

std::optional<long long> startTicksFromStat(std::string_view statLine) {
    const auto close = statLine.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    // After the command name: field 3 (state) onwards; the start time is field 22.
    std::string_view rest = statLine.substr(close + 1);
    // The text after ")" starts past field 2, so the first token counted is field 3: in "7 (a b) S
    // 1" that is "S".
    int field = 2;
    while (!rest.empty()) {
        const auto begin = rest.find_first_not_of(' ');
        if (begin == std::string_view::npos) break;
        rest.remove_prefix(begin);
        // The last token has no space after it; the clamp keeps remove_prefix within the text.
        const auto end = std::min(rest.find(' '), rest.size());
        if (++field == 22) {
            auto token = rest.substr(0, end);
            while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) token.remove_suffix(1);
            return numberOf(token);
        }
        rest.remove_prefix(end);
    }
    return std::nullopt;
}

std::optional<long long> bootTimeFromProcStat(std::string_view procStat) {
    std::size_t pos = 0;
    while (pos < procStat.size()) {
        const auto end = std::min(procStat.find('\n', pos), procStat.size());
        const auto line = procStat.substr(pos, end - pos);
        if (line.substr(0, 6) == "btime ") return numberOf(line.substr(6));
        // After a last line without a newline this steps past the size, which ends the loop.
        pos = end + 1;
    }
    return std::nullopt;
}

StartTimePlugin::StartTimePlugin() {
    startTimeChannel().setMethodCallHandler(answerStartTime);
}

StartTimePlugin::~StartTimePlugin() {
    startTimeChannel().setMethodCallHandler({});
}

std::optional<long long> StartTimePlugin::processStartMs() {
    const auto ticks = startTicksFromStat(readAll("/proc/self/stat"));
    const auto boot = bootTimeFromProcStat(readAll("/proc/stat"));
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!ticks || !boot || ticksPerSecond <= 0) return std::nullopt;
    // Multiplying before dividing keeps the fraction of a second: boot 1700000000 and 12345 ticks
    // at 100 per second give 1700000123450.
    return *boot * 1000 + *ticks * 1000 / ticksPerSecond;
}

}  // namespace plugins
