#pragma once

namespace webview_sarn {

// Both enumerations travel as their index; the web-view facade maps them by index.
enum class LoadingState { none, loading, navigationCompleted };
inline constexpr int kLoadingStateCount = 3;

enum class WebErrorStatus {
    WebErrorStatusUnknown,
    WebErrorStatusCertificateCommonNameIsIncorrect,
    WebErrorStatusCertificateExpired,
    WebErrorStatusClientCertificateContainsErrors,
    WebErrorStatusCertificateRevoked,
    WebErrorStatusCertificateIsInvalid,
    WebErrorStatusServerUnreachable,
    WebErrorStatusTimeout,
    WebErrorStatusErrorHTTPInvalidServerResponse,
    WebErrorStatusConnectionAborted,
    WebErrorStatusConnectionReset,
    WebErrorStatusDisconnected,
    WebErrorStatusCannotConnect,
    WebErrorStatusHostNameNotResolved,
    WebErrorStatusOperationCanceled,
    WebErrorStatusRedirectFailed,
    WebErrorStatusUnexpectedError,
    WebErrorStatusValidAuthenticationCredentialsRequired,
    WebErrorStatusValidProxyAuthenticationRequired,
};
inline constexpr int kWebErrorStatusCount = 19;

enum class PointerButton { none, primary, secondary, tertiary };

// Pointer event kinds as the engine numbers them.
enum class PointerEventKind { down = 1, up = 4, update = 5 };

}  // namespace webview_sarn
