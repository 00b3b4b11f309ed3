/*
 * Turns the monitor's measurements into named log records for the monitoring SDK, reached over a
 * method channel. upload() chooses the log type and keys by the item's type, send() delivers the
 * record at once or queues it, and deliver() adds the page's keys, makes the values text and
 * reports them without waiting. The constructor starts init(), whose success opens the direct path
 * and empties the queue. Some state links separate items: frame rates gather until a scroll item
 * averages them, and error times hold back repeats until a page view clears them.
 */
#include "brel_uploader/brel_uploader.h"

#include <QLoggingCategory>
#include <QUrl>
#include <typeindex>

#include "brel_uploader/record_text.h"
#include "high_available/page_info.h"
#include "toolkit/async/uncaught.h"
#include "toolkit/channels/method_channel.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/redact.h"
#include "toolkit/time/clock.h"

Q_LOGGING_CATEGORY(lcBrelUploader, "pelk.brel_uploader")

namespace brel {
namespace {

using toolkit::Json;

// Only the word after the last dot counts, so "app.BLANK_PAGE" gives "BlankPage"; a type without a
// dot is compared whole.
const char* errorLabel(const std::string& type) {
    const auto dot = type.rfind('.');
    const std::string word = dot == std::string::npos ? type : type.substr(dot + 1);
    if (word == "FLUTTER_ERROR_WIDGET") return "ErrorWidget";
    if (word == "FLUTTER_EXCEPTION") return "Exception";
    if (word == "BLANK_PAGE") return "BlankPage";
    return "Error";
}

int errorTypeCode(const std::string& type) {
    if (type == "FLUTTER_ERROR_WIDGET") return 0;
    if (type == "FLUTTER_EXCEPTION") return 1;
    if (type == "BLANK_PAGE") return 3;
    return 2;
}

std::string offsetsText(const ha::ScrollOffsets& offsets) {
    std::string text = "{";
    bool first = true;
    for (const auto& [id, position] : offsets) {
        if (!first) text += ", ";
        first = false;
        text += std::to_string(id) + ": " + realText(position);
    }
    return text + "}";
}

// Scheme, host, port and path: query, fragment and user information stay out.
std::string addressWithoutQuery(const QUrl& url) {
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString()
        .toStdString();
}

}  // namespace

// Common parameters that are not a JSON object are replaced by an empty one, so addCommonKeys()
// can walk them as pairs of key and value.
BrelUploader::BrelUploader(Json commonParams, std::string engineVersion, std::string clientVersion,
                           std::string release, std::optional<std::string> userId, BrelSettings settings)
    : ha::BaseUploader({typeid(ha::PageUpdateData), typeid(ha::ExceptionUploadData),
                        typeid(ha::PageTimeLineUploadData), typeid(ha::FrameFpsUploadData),
                        typeid(ha::ScrollUploadData), typeid(ha::JankUploadData),
                        typeid(ha::RequestUploadData), typeid(ha::BlankUploadData),
                        typeid(ha::CustomUploadData), typeid(ha::FpsUploadData)}),
      m_commonParams(commonParams.is_object() ? std::move(commonParams) : Json::object()),
      m_engineVersion(std::move(engineVersion)),
      m_clientVersion(std::move(clientVersion)),
      m_release(std::move(release)),
      m_userId(userId.value_or("")),
      m_settings(std::move(settings)) {
    // Started last, because init() reads the user and the settings stored above.
    toolkit::detach(init());
}

BrelUploader::~BrelUploader() {
    *m_alive = false;
}

toolkit::Task<void> BrelUploader::init() {
    if (m_initStarted) co_return;
    // Set before the first suspension, so a second call returns at once, whether the first is
    // still pending or has failed.
    m_initStarted = true;
    const auto alive = m_alive;
    const Json arguments = {{"appId", "pelk-cloud-disk-pc"},
                            {"appSecret", m_settings.appSecret},
                            {"prd", ""},
                            {"bver", ""},
                            {"uid", m_userId},
                            {"intl", false},
                            {"isPelk", true}};
    try {
        co_await toolkit::MethodChannel(kChannel).invokeMethod("init", arguments);
    } catch (...) {
        toolkit::rethrowIfOwnerGone();
        // Records keep queuing, bounded, for the rest of the process.
        qCWarning(lcBrelUploader)
            << "monitoring SDK initialisation failed:"
            << toolkit::redact(toolkit::describeException(std::current_exception())).c_str();
        co_return;
    }
    // The object may have been destroyed during the wait, so no member may be used before this
    // check.
    if (!*alive) co_return;
    m_initialised = true;
    // The queue is moved out before the loop, so nothing done during delivery can change the
    // sequence being walked. Records go out oldest first.
    auto queued = std::exchange(m_queue, {});
    for (const auto& record : queued) deliver(record);
}

void BrelUploader::upload(const std::shared_ptr<ha::BaseUploadData>& item) {
    // The exact dynamic type is compared, which is what makes the static casts below valid; a
    // class derived from one of these would match no branch. The item must not be null.
    const std::type_index type(typeid(*item));
    if (type == typeid(ha::CustomUploadData)) {
        uploadCustom(static_cast<const ha::CustomUploadData&>(*item), item);
    } else if (type == typeid(ha::PageUpdateData)) {
        // Each page view lets every error be reported again.
        m_errorHistory.clear();
        send(item, "flupv", Json::object());
    } else if (type == typeid(ha::ExceptionUploadData)) {
        uploadException(static_cast<const ha::ExceptionUploadData&>(*item), item);
    } else if (type == typeid(ha::PageTimeLineUploadData)) {
        const auto& timeline = static_cast<const ha::PageTimeLineUploadData&>(*item);
        const auto& points = timeline.timePoints;
        // All three points are required: a timeline lacking one gives no record, and the at()
        // calls below cannot throw.
        if (!points.count("fp") || !points.count("fcp") || !points.count("tti")) return;
        send(item, "fluperf",
             {{"wl_fp", points.at("fp")},
              {"wl_fcp", points.at("fcp")},
              {"wl_tti", points.at("tti")},
              {"wk_first_start", timeline.firstStart ? "1" : "0"}});
    } else if (type == typeid(ha::FrameFpsUploadData)) {
        const double fps = static_cast<const ha::FrameFpsUploadData&>(*item).fps;
        // A single infinite or NaN rate would spoil the whole average.
        if (std::isfinite(fps)) m_frameRates.push_back(fps);
    } else if (type == typeid(ha::ScrollUploadData)) {
        // Averages the rates gathered since the last scroll item: 60, 50 and 40 give 150 / 3 = 50.
        // The list is cleared before the early return, so each scroll item starts the next one
        // afresh even when nothing is sent.
        double sum = 0;
        for (double fps : m_frameRates) sum += fps;
        const double average = m_frameRates.empty() ? 0 : sum / static_cast<double>(m_frameRates.size());
        m_frameRates.clear();
        if (average <= 0) return;
        send(item, "fpsavg",
             {{"wk_scolling", 1},
              {"wl_fps", oneDecimal(average)},
              {"c1", static_cast<const ha::ScrollUploadData&>(*item).jankTimeMs}});
    } else if (type == typeid(ha::JankUploadData)) {
        const auto& jank = static_cast<const ha::JankUploadData&>(*item);
        Json map = {{"wl_fps", oneDecimal(jank.fps)}};
        if (jank.startOffsets) map["wk_start_offset"] = offsetsText(*jank.startOffsets);
        if (jank.endOffsets) map["wk_end_offset"] = offsetsText(*jank.endOffsets);
        send(item, "fpsblock", std::move(map));
    } else if (type == typeid(ha::RequestUploadData)) {
        uploadRequest(static_cast<const ha::RequestUploadData&>(*item), item);
    } else if (type == typeid(ha::BlankUploadData)) {
        send(item, "flubkpg", Json::object());
    }
}

void BrelUploader::uploadException(const ha::ExceptionUploadData& item,
                                   const std::shared_ptr<ha::BaseUploadData>& data) {
    // Type "FLUTTER_EXCEPTION" with message "boom" gives "Exception|boom". The stack is not part
    // of the key, so the same message from another place counts as a repeat.
    const std::string key = std::string(errorLabel(item.type)) + "|" + item.message;
    const auto now = toolkit::Clock::nowMs();
    const auto last = m_errorHistory.find(key);
    if (last != m_errorHistory.end() && now - last->second < kErrorRepeatIntervalMs) return;
    send(data, "fluerr", {{"w_type", errorTypeCode(item.type)}, {"w_msg", key}, {"stack", item.stack}});
    // Only a sent report renews the time. An error that keeps coming is therefore reported again
    // once the interval has passed, rather than being held back for as long as it lasts.
    m_errorHistory[key] = now;
}

void BrelUploader::uploadRequest(const ha::RequestUploadData& item,
                                 const std::shared_ptr<ha::BaseUploadData>& data) {
    // A negative kind means an API call, reported whatever its status; without a judger every
    // request is one. Any other kind is a resource, reported only from status 400 up.
    const int kind = m_resourceJudger ? m_resourceJudger(item.url, item.headers) : -1;
    const QUrl url(QString::fromStdString(item.url));
    // Query strings carry cookies, tokens and signatures: those values never leave.
    const std::string address = toolkit::redact(addressWithoutQuery(url));
    // Without a query the value is null, and deliver() leaves the key out.
    const Json query =
        url.hasQuery() ? Json(toolkit::redact(url.query(QUrl::FullyEncoded).toStdString())) : Json();
    const std::string message = toolkit::redact(item.message);
    if (kind < 0) {
        // Status -1 stands for no status, and the message takes its place: 404 stays 404, -1 with
        // "timeout" gives "timeout", and -1 with no message gives "Error".
        const Json code = item.status != -1 ? Json(item.status) : Json(message.empty() ? "Error" : message);
        send(data, "fluapi",
             {{"w_res", address},
              {"w_rc", code},
              {"w_rt", item.durationMs},
              {"w_method", item.method},
              {"w_msg", message},
              {"w_param", query}});
    } else if (item.status > 399) {
        send(data, "flures",
             {{"w_type", kind},
              {"w_res", address},
              {"w_rc", item.status},
              {"w_rt", item.durationMs},
              {"w_method", item.method},
              {"w_param", query}});
    }
}

void BrelUploader::uploadCustom(const ha::CustomUploadData& item,
                                const std::shared_ptr<ha::BaseUploadData>& data) {
    static const char* const dimensionKeys[] = {"c1", "c2", "c3", "c4", "c5"};
    static const char* const dataKeys[][2] = {
        {"b1", "w_bl1"}, {"b2", "w_bl2"}, {"b3", "w_bl3"}, {"b4", "w_bl4"}, {"b5", "w_bl5"}};
    Json map = {{"msg", item.message},
                {"category", item.category},
                {"wl_avgv1", item.cost ? Json(*item.cost) : Json()},
                {"w_succ", item.success ? "1" : "0"}};
    for (std::size_t i = 0; i < item.dimensions.size(); ++i) map[dimensionKeys[i]] = item.dimensions[i];
    // Renames the known data keys, so "b2" is sent as "w_bl2"; entries under other keys are not
    // sent.
    for (const auto& [from, to] : dataKeys) {
        if (!item.data) break;
        const auto found = item.data->find(from);
        if (found != item.data->end()) map[to] = found->second;
    }
    send(data, "fluidx", std::move(map));
}

void BrelUploader::send(const std::shared_ptr<ha::BaseUploadData>& data, const char* logType, Json map) {
    BrelRecord record{data, logType, std::move(map)};
    if (m_initialised) {
        deliver(record);
        return;
    }
    m_queue.push_back(std::move(record));
    // Each call adds one record, so removing one is enough to keep the limit. The newest records
    // survive.
    if (m_queue.size() > kQueueLimit) {
        m_queue.pop_front();
        // Counts every dropped record but logs only the first, so a channel that never becomes
        // ready does not flood the log.
        if (m_dropped++ == 0) {
            qCWarning(lcBrelUploader) << "monitoring SDK not ready: dropping the oldest queued records";
        }
    }
}

void BrelUploader::deliver(const BrelRecord& record) const {
    Json map = record.map.is_object() ? record.map : Json::object();
    // The common keys are written over the record's own, so on a clash the common value wins.
    if (record.data) addCommonKeys(*record.data, map);
    Json out = Json::object();
    for (auto& [key, value] : map.items()) {
        // A null marks a value that was not given, such as a custom item without a cost; its key
        // is omitted rather than sent as text.
        if (value.is_null()) continue;
        std::string text = cutText(textOf(value));
        out[key] = std::move(text);
    }
    // Nobody waits for a report, and a failed one is not retried.
    toolkit::detach([](Json arguments) -> toolkit::Task<void> {
        // The arguments come in as a parameter because a coroutine keeps its parameters in its own
        // frame, whereas captures would die with the temporary lambda. Nothing here uses the
        // uploader, which may be gone before the call ends.
        try {
            co_await toolkit::MethodChannel(kChannel).invokeMethod("brelReport", std::move(arguments));
        } catch (...) {
        }
    }(Json{{"logType", record.logType}, {"data", std::move(out)}}));
}

void BrelUploader::addCommonKeys(const ha::BaseUploadData& data, Json& map) const {
    // An item without a page gets none of these keys, not even the common parameters.
    if (!data.page) return;
    const auto& page = *data.page;
    const auto question = page.name.find('?');
    map["k_crver"] = m_clientVersion;
    map["crver"] = m_clientVersion;
    map["wk_engine_ver"] = m_engineVersion;
    map["log_src"] = "flutter";
    map["sdk_ver"] = kSdkVersion;
    map["w_bid"] = m_settings.businessId.empty() ? "flutter_default" : m_settings.businessId;
    // "/home?id=5" is split into "/home" here and "id=5" for w_query, which is redacted. Without a
    // question mark, npos makes substr() take the whole name.
    map["w_url"] = page.name.substr(0, question);
    map["w_rel"] = m_release;
    map["wl_pgcnt"] = page.position;
    map["w_frmid"] = page.frameId;
    if (question != std::string::npos) map["w_query"] = toolkit::redact(page.name.substr(question + 1));
    // Applied last, so a common parameter replaces any key of the same name set before it.
    for (const auto& [key, value] : m_commonParams.items()) map[key] = value;
}

}  // namespace brel
