#pragma once

#include <memory>
#include <string>

#include "toolkit/channels/standard_message_codec.h"

namespace webview_webkit {

// Enumerations travel as indexes in these orders.
enum class NSUrlSessionAuthChallengeDisposition {
    useCredential,
    performDefaultHandling,
    cancelAuthenticationChallenge,
    rejectProtectionSpace
};
enum class NSKeyValueObservingOptionsEnum { newValue, oldValue, initialValue, priorNotification };
enum class NSKeyValueChangeKeyEnum { indexes, kind, newValue, notificationIsPrior, oldValue, unknown };
enum class WKAudiovisualMediaTypeEnum { none, audio, video, all };
enum class WKMediaCaptureType { camera, cameraAndMicrophone, microphone, unknown };
enum class WKNavigationActionPolicyEnum { allow, cancel };
enum class WKPermissionDecision { deny, grant, prompt };
enum class WKUserScriptInjectionTimeEnum { atDocumentStart, atDocumentEnd };

// The codec of a channel group: the standard codec with the group's own custom
// types. A type byte means something only within its group; a group without custom
// types gets the standard codec alone.
std::shared_ptr<const toolkit::StandardMessageCodec> codecForGroup(const std::string& group);

// A custom value holding one enumeration index, as every "...EnumData" type does.
template <class E>
toolkit::CustomValue enumData(const std::string& type, E value) {
    return toolkit::CustomValue{type, {static_cast<std::int64_t>(value)}};
}

}  // namespace webview_webkit
