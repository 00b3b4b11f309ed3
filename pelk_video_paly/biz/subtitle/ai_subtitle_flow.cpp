#include "pelk_video_paly/biz/subtitle/ai_subtitle_flow.h"

#include <memory>
#include <utility>

#include "pelk_video_paly/biz/document/doc_thunks.h"
#include "pelk_video_paly/biz/subtitle/ai_subtitle_api.h"
#include "pelk_video_paly/biz/subtitle/ai_subtitle_cms.h"
#include "pelk_video_paly/biz/subtitle/ai_subtitle_setting.h"
#include "pelk_video_paly/biz/subtitle/ai_subtitle_user_history.h"
#include "pelk_video_paly/biz/subtitle/video_subtitle_actions.h"
#include "pelk_video_paly/bridge/bridge4app.h"

namespace pelk {

namespace {

toolkit::Task<void> runCheckSubtitleTranslate(AppStore& store, std::string fid) {
    if (!AISubtitleCMS::aiSubtitleEnable()) co_return;
    auto resp = co_await requestSubtitleCheck(fid);
    if (!resp || !resp->isSuccess() || resp->supportLangs.empty()) co_return;
    co_await store.dispatch(checkEnableDoc());

    auto& history = aiSubtitleUserHistory();
    co_await history.loadCache();
    const AISubtitleItemPtr used = history.get(fid);
    // A file with a history starts from what the user chose, not from the service's guess.
    if (used) resp->defaultLang = std::string();
    const AISubtitleSetting setting = co_await AISubtitleSetting::load();
    aiSubtitleSetting() = setting;

    auto data = std::make_shared<AISubtitleData>();
    data->serverDefaultLang = resp->defaultLang;
    data->supportLangs = resp->supportLangs;
    data->supportTranslate = resp->supportTranslate;
    data->userRight = resp->userRight;
    if (used) {
        data->historyDefaultLang = used->sourceLang;
        data->historyTransLang = used->lang;
    }
    data->enableBilingual = setting.enableBilingual;
    store.dispatch(UpdateAiSubtitleDataAction{.aiSubtitleData = data});

    bridge4app().exposure("ai_subtitle", {{"c", "function"},
                                          {"d", "ai_subtitle"},
                                          {"def_lang", resp->defaultLang.value_or("")},
                                          {"history_def", used ? used->sourceLang : std::string()},
                                          {"history_trans", used ? used->lang : std::string()}});
}

}  // namespace

AppThunk checkSubtitleTranslate(std::string fid) {
    return [fid = std::move(fid)](AppStore& store) { return runCheckSubtitleTranslate(store, fid); };
}

}  // namespace pelk
