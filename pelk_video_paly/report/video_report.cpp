/*
 * Turns request, first-frame and error moments into monitoring records, with elapsed time as their
 * cost. apiReportPre stamps the request's start and apiFinishReport its end; the first frame is
 * then measured from that end, or from the toggle during a quality switch. The engine handlers run
 * only after initialization has subscribed them. The calls share the stored moments without
 * checking that an earlier step ran, so their order matters: a moment never stamped is 0 and makes
 * the cost the whole epoch time.
 */
#include "pelk_video_paly/report/video_report.h"

#include <cmath>

#include "pelk_video_paly/brel/brel.h"
#include "pelk_video_paly/report/fixed_decimals.h"
#include "pelk_video_paly/report/launch_args.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

using toolkit::Json;

double now() {
    return CommonUtil::currentTimeMillis();
}

std::optional<double> since(const std::optional<double>& moment) {
    if (!moment) return std::nullopt;
    return now() - *moment;
}

// The engine's values as it sent them; a missing one is absent.
Json statValue(const Json& stat, const char* key) {
    return stat.is_object() && stat.contains(key) ? stat.at(key) : Json();
}

double statNumber(const Json& stat, const char* key) {
    return Tools::parseDouble(statValue(stat, key));
}

// JSON strings are given without quotes and other JSON as its dump; an empty argument or one of
// another type becomes "null".
std::string anyText(const std::any& value) {
    if (const auto* json = std::any_cast<Json>(&value))
        return json->is_string() ? json->get<std::string>() : json->dump();
    if (const auto* text = std::any_cast<std::string>(&value)) return *text;
    return "null";
}

}  // namespace

VideoReportBase& VideoReportBase::instance() {
    return toolkit::Singleton<VideoReportBase>::instance();
}

VideoReportBase::VideoReportBase() : m_startMoment(tryParseLaunchMoment(launchArg("t0"))) {}

void VideoReportBase::initialization() {
    eventBus().on("onFirstFrame", [this](const std::any&) { onFirstFrame(); });
    eventBus().on("onError", [this](const std::any& data) { onError(data); });
}

void VideoReportBase::apiReportPre(const std::optional<std::string>& fileId,
                                   const std::optional<std::string>& localPath) {
    m_requestStart = now();
    // Holds until the first frame has been shown, so several requests before it each send this
    // record.
    if (m_first) {
        Monitor monitor;
        monitor.msg = "窗口到开始请求接口";
        monitor.code = BrelCode::videoPlay;
        if (m_startMoment) monitor.cost = m_requestStart - *m_startMoment;
        monitor.c1 = fileId ? Json(*fileId) : Json();
        monitor.c2 = localPath ? Json(*localPath) : Json();
        Brel::success(monitor);
    }
    // A new request ends any quality switch, so its first frame is measured from the request again
    // and carries an empty target quality.
    m_switchingQuality = false;
    m_targetQuality.clear();
}

void VideoReportBase::apiFinishReport() {
    m_requestEnd = now();
    const auto& video = store().state().video;
    Monitor monitor;
    monitor.msg = "接口请求耗时";
    monitor.code = BrelCode::videoPlay;
    monitor.cost = m_requestEnd - m_requestStart;
    monitor.c1 = video.fid;
    monitor.c2 = video.fileName;
    Brel::success(monitor);
}

// Must run before the engine restarts at the new quality: the next first frame or error is
// reported as a switch because of this flag, which stays set until the next apiReportPre.
void VideoReportBase::toggleImageQualityReportPre(const std::optional<std::string>& quality) {
    m_qualitySwitchStart = now();
    m_targetQuality = quality.value_or("");
    m_switchingQuality = true;
}

void VideoReportBase::onFirstFrame() {
    const auto& video = store().state().video;
    t3 = now();
    Monitor success;
    success.code = BrelCode::videoPlay;
    success.msg = m_switchingQuality ? "清晰度切换播放成功" : "播放成功";
    // With the request finished at 5000 and the frame shown at 5800 the cost is 800; in a switch
    // begun at 5500 it is 300.
    success.cost = t3 - (m_switchingQuality ? m_qualitySwitchStart : m_requestEnd);
    success.c1 = video.fid;
    success.c2 = video.fileName;
    success.c3 = m_targetQuality;
    Brel::success(success);
    // The launch-to-playback record is sent once per process; later videos and quality switches
    // stop here.
    if (!m_first) return;
    m_first = false;
    Monitor first;
    first.msg = "首次进入到播放成功";
    first.code = BrelCode::videoPlay;
    first.cost = since(m_startMoment);
    first.c1 = video.fid;
    first.c2 = video.fileName;
    Brel::success(first);
}

void VideoReportBase::onError(const std::any& data) {
    const auto& video = store().state().video;
    std::string videoCodec = "null";
    std::string audioCodec = "null";
    const auto index = video.defaultIdx;
    // The index is checked for sign before the cast, since a negative one would become a huge
    // unsigned value. Without a matching entry both codecs stay "null" and the record is still
    // sent.
    if (video.data && index >= 0 && static_cast<std::size_t>(index) < video.data->size()) {
        const auto& info = (*video.data)[static_cast<std::size_t>(index)].videoInfo;
        if (info && info->codec) videoCodec = *info->codec;
        if (info && info->audio && info->audio->codec) audioCodec = *info->audio->codec;
    }
    Monitor failure;
    failure.msg = m_switchingQuality ? "清晰度切换播放失败" : "播放失败";
    failure.code = BrelCode::videoPlay;
    failure.c1 = video.fid;
    failure.c2 = video.fileName;
    failure.c3 = videoCodec;
    failure.c4 = audioCodec;
    failure.data = ha::CustomValues{{"b1", anyText(data)}};
    Brel::fail(failure);
}

void VideoReportBase::reportKestelStatInfo(const Json& stat) {
    Monitor speed;
    speed.msg = "kestel信息上报";
    speed.code = BrelCode::kestelSpeedInfo;
    speed.cost = statNumber(stat, "a_ave_a_speed");
    speed.c1 = statValue(stat, "an_buf_s_c");
    speed.c2 = statValue(stat, "an_buf_t_dur");
    // Divided by 8 and then by 1024: 2097152 becomes "256.00".
    speed.c3 = toStringAsFixed(statNumber(stat, "a_bitrate") / 8 / 1024, 2);
    speed.c4 = statValue(stat, "an_ib_c");
    const Json decoder = statValue(stat, "a_decoder");
    // The engine's value is accepted both as the text "1" and as the number 1; anything else, a
    // missing value included, counts as software decoding.
    const bool hardware = decoder == Json("1") || decoder == Json(1);
    speed.c5 = hardware ? "硬解" : "软解";
    const Json hardwareFrames = statValue(stat, "a_hw_fc");
    if (!hardwareFrames.is_null())
        speed.data = ha::CustomValues{
            {"b1", hardwareFrames.is_string() ? hardwareFrames.get<std::string>() : hardwareFrames.dump()}};
    Brel::success(speed);

    const double seeks = statNumber(stat, "an_seek_over_c");
    // Also guards the division: without a completed seek there is no average to send.
    if (seeks > 0) {
        Monitor seek;
        seek.msg = "seek信息上报";
        seek.code = BrelCode::kestelSeekInfo;
        // Average per seek, rounded to two decimals: 1000 over 3 seeks gives 333.33.
        seek.cost = std::round(statNumber(stat, "an_seek_t_dur") / seeks * 100) / 100;
        seek.c1 = statValue(stat, "an_seek_over_c");
        seek.c2 = statValue(stat, "an_seek_t_dur");
        Brel::success(seek);
    }
}

}  // namespace pelk
