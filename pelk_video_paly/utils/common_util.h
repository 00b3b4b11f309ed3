#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "toolkit/async/task.h"
#include "toolkit/json/json_fwd.h"

namespace pelk {

using toolkit::Json;

// Static helpers shared across the app. Throttle and debounce state is process-wide.
struct CommonUtil {
    static inline const std::string kDefaultThrottleId = "DeFaultThrottleId";

    // The epoch milliseconds followed by a random 0..99999 in lower-case hex.
    static std::string uuid();
    // Epoch milliseconds.
    static double currentTimeMillis();
    // MD5 of the UTF-8 bytes, 32 lower-case hex digits.
    static std::string generateMd5(const std::string& text);
    // MD5 of the address's path only, so signed query parameters do not change the key.
    static std::string generateCacheKey(const std::string& url);

    // Runs `action` at once unless a call with the same identifier ran within
    // `durationTime` ms; a dropped call is not run later. An action that yields a
    // task is started without waiting for it.
    template <class F>
    static void throttle(F&& action, std::int64_t durationTime = 300,
                         const std::string& throttleId = kDefaultThrottleId) {
        throttleImpl(wrap(std::forward<F>(action)), durationTime, throttleId);
    }

    // Runs `action` `durationTime` ms from now unless another debounce (from any
    // caller: there is one timer for the process) comes first.
    template <class F>
    static void debounce(F&& action, std::int64_t durationTime = 300) {
        debounceImpl(wrap(std::forward<F>(action)), durationTime);
    }

    // Present, not empty, and beginning with "http://" or "https://" (case-sensitive).
    static bool isNetworlUrl(const std::optional<std::string>& url);

    // [hh:]mm:ss of whole seconds; the hours only when not "00".
    static std::string formatDuration(std::int64_t seconds);
    // [hh:]mm:ss of milliseconds; hours capped at "24".
    static std::string formatMs(std::int64_t ms);
    // Rounded size in " G", " MB" or " KB", always with one ".0".
    static std::string formatFileSize(std::int64_t bytes);
    // A size whose text form is an integer ("1.50 KB", "2 MB", "1023 B"); throws
    // toolkit::FormatError when the text form is not an integer.
    static std::string fileSize(const Json& size);

    // The items' `resolution` values in order, joined by "|".
    template <class Items>
    static std::string listToString(const Items& items) {
        std::string out;
        bool first = true;
        for (const auto& item : items) {
            if (!first) out += '|';
            first = false;
            out += resolutionText(item.resolution);
        }
        return out;
    }

private:
    template <class F>
    static std::function<void()> wrap(F&& action) {
        using Result = std::invoke_result_t<std::decay_t<F>&>;
        if constexpr (std::is_void_v<Result>) {
            return std::function<void()>(std::forward<F>(action));
        } else {
            auto held = std::make_shared<std::decay_t<F>>(std::forward<F>(action));
            return [held] {
                if constexpr (requires(Result r) { toolkit::detach(std::move(r)); }) {
                    toolkit::detachInvoke(held);
                } else {
                    (void)(*held)();
                }
            };
        }
    }

    static std::string resolutionText(const std::string& text) { return text; }
    static std::string resolutionText(const std::optional<std::string>& text) {
        return text.value_or("null");
    }

    static void throttleImpl(std::function<void()> action, std::int64_t durationTime,
                             const std::string& throttleId);
    static void debounceImpl(std::function<void()> action, std::int64_t durationTime);
};

}  // namespace pelk
