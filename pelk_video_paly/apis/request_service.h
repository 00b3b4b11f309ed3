#pragma once

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pelk_video_paly/apis/bounded_cookie_jar.h"
#include "pelk_video_paly/apis/cancel_token.h"
#include "pelk_video_paly/apis/http_types.h"
#include "pelk_video_paly/apis/interceptor.h"
#include "toolkit/async/task.h"

namespace pelk {

class CookieManager;

// Per-request settings; a method named here wins over `method`.
struct CallOptions {
    std::optional<std::string> method;
    HeaderList headers;
    std::optional<std::int64_t> connectTimeoutMs;
    std::optional<std::int64_t> receiveTimeoutMs;
    // A call whose JSON reply may be larger than the usual bound.
    std::optional<std::size_t> maxJsonBytes;
    // A call whose JSON reply is read by a reader of its own.
    JsonReader readJson;
};

// Built through its constructor: g++ 12 may leave a plain aggregate's members
// uninitialised when it lives in a coroutine frame.
struct RequestArgs {
    RequestArgs() {}  // NOLINT: user-provided on purpose
    bool rawBody = false;
    std::optional<std::string> baseUrl;  // default: the cloud API
    std::optional<CancelToken> cancelToken;
    std::optional<Json> data;
    FormBuilder form;
    RequestMethod method = RequestMethod::get;
    std::optional<CallOptions> options;
    std::vector<std::pair<std::string, std::string>> query;
    QString saveTo;  // a success's body streams into this file
};

// The process's one client for the cloud API, the AI and note services and the
// cloud's downloads: common query keys, cookies, retries, then monitoring, in that
// order, around every request.
class RequestService {
public:
    static constexpr std::int64_t kConnectTimeoutMs = 15000;
    static constexpr std::int64_t kReceiveTimeoutMs = 15000;
    // An API reply: what the JSON parser reads.
    static constexpr std::int64_t kMaxReplyBytes = 4 * 1024 * 1024;
    // A download, streamed to its file: far above any image or subtitle.
    static constexpr std::int64_t kMaxDownloadBytes = 1024LL * 1024 * 1024;

    RequestService();
    ~RequestService();

    // The cloud API base address of the selected environment.
    static std::string BASE_URL();

    [[nodiscard]] toolkit::Task<HttpReply> request(std::string path, RequestArgs args = {});
    // A request to the AI and note services, with the shell's cookie text and the referer.
    [[nodiscard]] toolkit::Task<HttpReply> noteRequest(
        std::string path, std::vector<std::pair<std::string, std::string>> query = {},
        std::optional<Json> data = std::nullopt, RequestMethod method = RequestMethod::get,
        CallOptions options = {});
    // Fetches `url` through the chain into the file at `savePath` (replaced when the
    // reply is a success; a failure leaves it alone).
    [[nodiscard]] toolkit::Task<HttpReply> download(std::string url, QString savePath, CallOptions options);
    // "User-Agent", "cookie", "referer" for fetching cloud images.
    HeaderList getCloudDriveHeaders() const;

    // Stores the shell's cookie text as if a reply from `address` had set it. Throws
    // toolkit::FormatError on malformed text, storing nothing.
    void setCookies(const std::string& address, const std::string& cookieText);

    QNetworkCookieJar& cookieJar() { return m_jar; }
    QNetworkAccessManager& accessManager() { return *m_manager; }
    // Appends a link after the built-in ones (the monitor adds itself here).
    void addInterceptor(std::unique_ptr<Interceptor> interceptor);

private:
    [[nodiscard]] toolkit::Task<HttpReply> fetch(RequestOptions original, CancelToken cancelToken,
                                                 int attempt);

    std::unique_ptr<QNetworkAccessManager> m_manager;
    BoundedCookieJar m_jar;
    CookieManager* m_cookies = nullptr;  // a link of m_chain
    CancelToken m_sharedToken;
    std::vector<std::unique_ptr<Interceptor>> m_chain;
};

// The global request service, created on first use.
RequestService& service();

}  // namespace pelk
