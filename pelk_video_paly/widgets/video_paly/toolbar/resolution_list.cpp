/*
 * Shows the clarities of the current video as a list and carries out a tap on one of them. The
 * widget reads the video state from the store and turns it into rows; a tap reads the same state
 * again and passes the row index, a copy of the clarities and the file id to onResolutionClick.
 * That function reports the click, then works through its refusals in a fixed order: transcoding
 * states, payment, missing address. What passes them all runs as a detached coroutine that either
 * uses the free allowance or switches the data source. Row index, index in the clarity vector and
 * defaultIdx are the same numbering, so rows must keep the vector's order.
 */
#include "pelk_video_paly/widgets/video_paly/toolbar/resolution_list.h"

#include <map>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/component/choice_list.h"
#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/clarity_switch.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/widgets/video_paly/dovr_toast.h"

namespace pelk {
namespace {

constexpr double kResolutionListRadius = 14;

// An absent value is reported as the word "unknown", while a value that is present but empty goes
// through as an empty string.
std::string clarityParam(const std::optional<std::string>& value) {
    return value ? *value : "unknown";
}

}  // namespace

QString resolutionLabel(const std::string& key) {
    static const std::map<std::string, const char*> labels = {{"low", "流畅"},  {"normal", "标清"},
                                                              {"high", "高清"}, {"super", "超清"},
                                                              {"2k", "无损2K"}, {"4k", "无损4K"}};
    // Looked up with find because operator[] does not exist on a const map. For example "super"
    // gives 超清, while "8k" is not in the map and comes back as "8k"; an empty key gives an empty
    // label.
    const auto it = labels.find(key);
    return it == labels.end() ? QString::fromStdString(key) : QString::fromUtf8(it->second);
}

void onResolutionClick(int index, const std::vector<VideoList>& data, bool isCurrent,
                       const std::string& fid) {
    if (isCurrent || !videoManager().isPrepared()) return;
    // The sign is tested first, since a negative index cast to size_t would become a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= data.size()) return;
    // Copied, not referenced: the coroutine below captures the item and can run on after the
    // caller's vector is gone.
    const VideoList item = data[static_cast<std::size_t>(index)];
    const bool free = item.right == "free_limit";
    // Three things must hold for a usable address: play information, an address in it, and text in
    // that address. The dereference near the end relies on this test.
    const bool hasUrl = item.videoInfo && item.videoInfo->url && !item.videoInfo->url->empty();
    const std::string status = item.transStatus.value_or("");
    // A clarity that does not say whether it is accessible counts as not accessible, and so leads
    // to the purchase page unless it is free.
    const bool accessable = item.accessable.value_or(false);
    std::string result = "success";
    // The result is for the statistic; the branches further down decide from the raw fields.
    // Without an address, status "transcoding" gives "trans_fail", while status "raw" gives
    // "paypanel" if the item is neither accessible nor free.
    if (!hasUrl && status != "raw" && status != "success")
        result = "trans_fail";
    else if (!hasUrl)
        result = accessable || free ? "success" : "paypanel";

    const VideoState& video = store().state().video;
    // The clarity being left, for the statistic. It stays empty when there is no data or
    // defaultIdx points outside it.
    std::string current;
    if (video.data && video.defaultIdx >= 0 &&
        static_cast<std::size_t>(video.defaultIdx) < video.data->size())
        current = (*video.data)[static_cast<std::size_t>(video.defaultIdx)].resolution.value_or("");
    // Sent before the branches, so clicks that end in a toast or on the purchase page are counted
    // as well.
    bridge4app().click("resolution_panel_change", {{"c", "function"},
                                                   {"d", "resolution_panel_change"},
                                                   {"resolution_list", CommonUtil::listToString(data)},
                                                   {"resolution_num", data.size()},
                                                   {"resolution_name", current},
                                                   {"resolution_change_name", item.resolution.value_or("")},
                                                   {"trans_status", status},
                                                   {"right", item.right.value_or("")},
                                                   {"position", "side"},
                                                   {"resolution_change_hasurl", hasUrl ? "1" : "0"},
                                                   {"resolution_change_result", result}});

    // The transcoding states come before the payment test, so nobody is sent to pay for a clarity
    // that cannot be played yet.
    if (status == "transcoding") {
        Toast::toast("视频正在转码中,请稍后再试", ToastType::text);
        return;
    }
    if (status == "fail") {
        Toast::toast("转码失败，无法播放", ToastType::text);
        return;
    }
    // A free allowance stands in for access: an item with right "free_limit" and accessable false
    // passes here and reaches handleFreeLimit below.
    if (!accessable && !free) {
        bridge4app().exposure("resolution_panel_pay", {{"c", "function"}, {"d", "resolution_panel_change"}});
        toolkit::detach(bridge4app().openPay("video_quality"));
        return;
    }
    if (!free && !hasUrl) {
        // Nothing to hand the engine: a switch to an empty address would stop the video.
        dovrToast().show();
        return;
    }
    // A lambda coroutine reads its captures from the closure object, not from its own frame, so
    // the closure has to stay alive across every co_await. That is why it is handed over in a
    // shared pointer instead of being called as a temporary.
    toolkit::detachInvoke(std::make_shared<std::function<toolkit::Task<void>()>>([index, item, free, fid]()
                                                                                     -> toolkit::Task<void> {
        co_await updateBusinessType(videoManager(), kestelController(), "103005");
        // The free path goes by index and file id and needs no address, which is why it leaves
        // before the address is read.
        if (free) {
            co_await handleFreeLimit(videoManager(), kestelController(), index, fid);
            co_return;
        }
        bridge4app().baseParams({{"quality", clarityParam(item.resolution)},
                                 {"quality_status", clarityParam(item.transStatus)},
                                 {"supports_format", clarityParam(item.supportsFormat)},
                                 {"video_entry_type", "qualityChange"}});
        // The cookies are read from the store after the first co_await, so they are the ones
        // current at the switch, not at the click.
        KestelOptions headers{{"cookie", store().state().video.playCookies}, {"referer", Config::pelkUrl()}};
        // Dereferencing the address is valid here: an item that is not free got past the check
        // above only with hasUrl true.
        co_await handleToggleDataSource(videoManager(), kestelController(), index, *item.videoInfo->url,
                                        item.resolution, headers, item.supportsFormat);
    }));
}

ResolutionList::ResolutionList(QWidget* parent)
    : FrostedGlass(kResolutionListRadius, parent),
      m_rows(new ChoiceList(ChoiceListStyle{.rowHeight = kRowHeight, .box = QRect(5, 8, 88, 32)}, this)) {
    m_rows->onTap([](int index) {
        const VideoState& video = store().state().video;
        if (!video.data) return;
        // A copy, so the vector stays intact for the whole click even if handling it changes the
        // store.
        const std::vector<VideoList> clarities = *video.data;
        onResolutionClick(index, clarities, index == video.defaultIdx, video.fid);
    });
    m_store.connect(
        store(), [](const AppState& state) { return state.video; },
        [this](const VideoState& video) { rebuild(video); }, toolkit::Rebuild::always);
}

void ResolutionList::rebuild(const VideoState& video) {
    std::vector<ChoiceRow> rows;
    // With fewer than two clarities there is nothing to choose, so no rows are made and the panel
    // shrinks to height 0.
    if (video.data && video.data->size() >= 2) {
        for (std::size_t i = 0; i < video.data->size(); ++i) {
            const VideoList& clarity = (*video.data)[i];
            ChoiceRow row;
            row.text = resolutionLabel(clarity.resolution.value_or(""));
            // If defaultIdx matches no row, for instance when it is negative, nothing is
            // highlighted.
            row.selected = static_cast<int>(i) == video.defaultIdx;
            row.color = clarity.memberRight == "svip" ? QColor::fromRgba(kSvipColor) : QColor(Qt::white);
            rows.push_back(row);
        }
    }
    // Must be read before setRows, because the vector is moved away there.
    const bool empty = rows.empty();
    m_rows->setRows(std::move(rows));
    setFixedSize(kWidth, empty ? 0 : m_rows->height() + kBottomPadding);
    m_rows->move(0, 0);
}

}  // namespace pelk
