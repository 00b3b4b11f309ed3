#include "pelk_video_paly/utils/common_util.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QString>
#include <QUrl>
#include <cmath>
#include <map>

#include "pelk_video_paly/utils/time_util.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/singletons.h"
#include "toolkit/time/clock.h"

namespace pelk {
namespace {

// The throttle windows and the one pending debounce of the process. Held as a
// process-wide instance so that tests start each case without them.
struct CommonUtilState {
    std::map<std::string, std::int64_t> startTimeMap{{CommonUtil::kDefaultThrottleId, 0}};
    std::optional<toolkit::Timer> debounceTimer;

    CommonUtilState() = default;
    CommonUtilState(const CommonUtilState&) = delete;
    CommonUtilState& operator=(const CommonUtilState&) = delete;
    ~CommonUtilState() {
        if (debounceTimer) debounceTimer->cancel();
    }
};

CommonUtilState& state() {
    return toolkit::Singleton<CommonUtilState>::instance();
}

std::string twoDigits(std::int64_t n) {
    if (n < 10) return "0" + std::to_string(std::max<std::int64_t>(0, n));
    return std::to_string(n);
}

// The decimal text of value/divisor with `decimals` places, ties rounded away from
// zero; value is first taken as a real number, as the size texts always were.
std::string fixedQuotient(std::int64_t value, std::int64_t divisor, int decimals) {
    // Exact for every size below 2^53; beyond, the real number is what is divided.
    const auto exact = static_cast<std::uint64_t>(static_cast<double>(value));
    const auto den = static_cast<std::uint64_t>(divisor);  // at most 2^50
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    std::uint64_t whole = exact / den;
    const std::uint64_t scaled = (exact % den) * scale;  // below 2^57
    std::uint64_t fraction = scaled / den;
    if (2 * (scaled % den) >= den) ++fraction;
    if (fraction == scale) {
        ++whole;
        fraction = 0;
    }
    std::string out = std::to_string(whole);
    if (decimals > 0) {
        std::string frac = std::to_string(fraction);
        while (static_cast<int>(frac.size()) < decimals) frac.insert(frac.begin(), '0');
        out += "." + frac;
    }
    return out;
}

}  // namespace

std::string CommonUtil::uuid() {
    const auto random = QRandomGenerator::global()->bounded(100000);
    return std::to_string(toolkit::Clock::nowMs()) + QString::number(random, 16).toStdString();
}

double CommonUtil::currentTimeMillis() {
    return static_cast<double>(toolkit::Clock::nowMs());
}

std::string CommonUtil::generateMd5(const std::string& text) {
    const auto digest =
        QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Md5).toHex();
    return digest.toStdString();
}

std::string CommonUtil::generateCacheKey(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url));
    return generateMd5(parsed.path(QUrl::FullyEncoded).toStdString());
}

void CommonUtil::throttleImpl(std::function<void()> action, std::int64_t durationTime,
                              const std::string& throttleId) {
    auto& map = state().startTimeMap;
    const std::int64_t now = toolkit::Clock::nowMs();
    const auto it = map.find(throttleId);
    const std::int64_t last = it == map.end() ? 0 : it->second;
    if (now - last <= durationTime) return;
    if (action) action();
    // The window starts when the action has run; the state may have been reset by it.
    state().startTimeMap[throttleId] = toolkit::Clock::nowMs();
}

void CommonUtil::debounceImpl(std::function<void()> action, std::int64_t durationTime) {
    auto& s = state();
    if (s.debounceTimer) s.debounceTimer->cancel();
    s.debounceTimer = toolkit::Timer::singleShot(durationTime, [action = std::move(action)] {
        // Cleared before the action runs, so that an action that debounces again keeps
        // its new timer cancellable.
        if (toolkit::Singleton<CommonUtilState>::exists()) state().debounceTimer.reset();
        if (action) action();
    });
}

bool CommonUtil::isNetworlUrl(const std::optional<std::string>& url) {
    if (!url || url->empty()) return false;
    return url->starts_with("http://") || url->starts_with("https://");
}

std::string CommonUtil::formatDuration(std::int64_t seconds) {
    const std::int64_t h = seconds / 3600;
    const std::int64_t m = floorMod(seconds / 60, 60);
    const std::int64_t x = floorMod(seconds, 60);
    const std::string hours = twoDigits(h);
    std::string out = twoDigits(m) + ":" + twoDigits(x);
    if (hours != "00") out = hours + ":" + out;
    return out;
}

std::string CommonUtil::formatMs(std::int64_t ms) {
    const std::int64_t h = ms / 3600000;
    const std::int64_t m = std::max<std::int64_t>(0, ms / 60000 - 60 * h);
    const std::int64_t x = std::max<std::int64_t>(0, ms / 1000 - 60 * m - 3600 * h);
    auto part = [](std::int64_t n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); };
    std::string hours;
    if (h < 1) {
        hours = "00";
    } else if (h < 10) {
        hours = "0" + std::to_string(h);
    } else if (h <= 24) {
        hours = std::to_string(h);
    } else {
        hours = "24";
    }
    const std::string tail = part(m) + ":" + part(x);
    return h != 0 ? hours + ":" + tail : tail;
}

std::string CommonUtil::formatFileSize(std::int64_t bytes) {
    const auto b = static_cast<double>(bytes);
    double value = 0;
    const char* unit = nullptr;
    if (b > 1073741824.0) {
        value = std::round(b / 1073741824.0);
        unit = " G";
    } else if (b > 1048576.0) {
        value = std::round(b / 1048576.0);
        unit = " MB";
    } else {
        value = std::round(b / 1024.0);
        unit = " KB";
    }
    if (value == 0) value = 0;  // no "-0.0" for small negative sizes
    return Tools::parseString(Json(value)) + unit;
}

std::string CommonUtil::fileSize(const Json& size) {
    // The text form of the size: a text is itself, a number its digits; anything else
    // (a real, a boolean, nothing) cannot spell an integer.
    std::optional<std::int64_t> parsed;
    if (size.is_string() || size.is_number_integer()) parsed = Tools::tryParseInt(Tools::parseString(size));
    if (!parsed)
        throw toolkit::FormatError("Invalid size: " +
                                   size.dump(-1, ' ', false, Json::error_handler_t::replace));
    const std::int64_t n = *parsed;
    if (n < 1024) return std::to_string(n) + " B";

    constexpr std::int64_t kKB = 1LL << 10;
    constexpr std::int64_t kMB = 1LL << 20;
    constexpr std::int64_t kGB = 1LL << 30;
    constexpr std::int64_t kTB = 1LL << 40;
    constexpr std::int64_t kPB = 1LL << 50;
    const bool whole = n % 1024 == 0;
    if (n < kMB) return fixedQuotient(n, kKB, whole ? 0 : 2) + " KB";
    if (n < kGB) return fixedQuotient(n, kMB, whole ? 0 : 2) + " MB";
    if (n < kTB) return fixedQuotient(n, kGB, whole ? 0 : 2) + " GB";
    if (n < kPB) return fixedQuotient(n, kTB, whole ? 0 : 2) + " TB";
    return fixedQuotient(n, kPB, whole && n < (1LL << 60) ? 0 : 2) + " PB";
}

}  // namespace pelk
