/*
 * Keeps one process-wide reader for launch arguments and turns a moment text into a number. A
 * lookup goes through the reader installed last, so code that reads an argument in its constructor
 * depends on the reader being set before that. Parsing trims the text, checks its characters and
 * then demands that strtod consume all of it.
 */
#include "pelk_video_paly/report/launch_args.h"

#include <cmath>
#include <cstdlib>

#include "toolkit/core/errors.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

struct LaunchArgReaderHolder {
    LaunchArgReader reader;
};

LaunchArgReaderHolder& holder() {
    return toolkit::Singleton<LaunchArgReaderHolder>::instance();
}

bool isDecimalChar(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

}  // namespace

void setLaunchArgReader(LaunchArgReader reader) {
    holder().reader = std::move(reader);
}

std::optional<std::string> launchArg(const std::string& key) {
    const auto& reader = holder().reader;
    return reader ? reader(key) : std::nullopt;
}

double parseLaunchMoment(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    const auto end = text.find_last_not_of(" \t\r\n");
    const std::string trimmed =
        begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
    // Decimal forms only: "NaN", "Infinity" and hexadecimal texts are no moment.
    bool decimal = !trimmed.empty();
    for (char c : trimmed) decimal = decimal && isDecimalChar(c);
    char* stop = nullptr;
    const double value = decimal ? std::strtod(trimmed.c_str(), &stop) : 0.0;
    // "1-2" passes the character check, but strtod stops after the "1", so the end pointer rejects
    // it; "1e999" overflows to infinity and fails the finite test.
    if (!decimal || stop != trimmed.c_str() + trimmed.size() || !std::isfinite(value)) {
        throw toolkit::FormatError("not a launch moment: " + text);
    }
    return value;
}

std::optional<double> tryParseLaunchMoment(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    try {
        return parseLaunchMoment(*text);
    } catch (const toolkit::FormatError&) {
        return std::nullopt;
    }
}

}  // namespace pelk
