/*
 * Asks the native side for the start time over the method channel and passes the text on unparsed;
 * an answer that is not a string ends the task with a TypeError.
 */
#include "high_available/method_channel_high_available.h"

#include "toolkit/channels/method_channel.h"
#include "toolkit/core/errors.h"
#include "toolkit/json/json.h"

namespace ha {

toolkit::Task<std::string> MethodChannelHighAvailable::getStartTime() const {
    const toolkit::MethodChannel channel(kChannel);
    const toolkit::Json answer = co_await channel.invokeMethod("getStartTime");
    if (!answer.is_string()) throw toolkit::TypeError("getStartTime answered something other than text");
    std::string text = answer.get<std::string>();
    co_return text;
}

}  // namespace ha
