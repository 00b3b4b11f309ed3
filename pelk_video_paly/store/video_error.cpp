/*
 * Translates playback error codes into the Chinese messages shown to the user, with one general
 * message for codes outside the table.
 */
#include "pelk_video_paly/store/video_error.h"

#include <map>

namespace pelk {
namespace {
// Built on first use and shared afterwards. Several codes deliberately map to the same text, so a
// message cannot be turned back into its code.
const std::map<int, std::string>& errCodeMap() {
    static const std::map<int, std::string> table = {
        {-1, "该视频无法播放，换一个试试吧"},
        {14001, "视频文件不存在，无法播放"},
        {21001, "视频文件不存在，无法播放"},
        {21002, "视频正在转码中，请稍后重试"},
        {21003, "该视频无法播放，换一个试试吧"},
        {21004, "当前视频损坏，无法播放"},
        {21005, "非视频文件，无法播放"},
        {22001, "该视频无法播放，换一个试试吧"},
        {22002, "无权限访问"},
        {21112, "该视频暂不支持在线播放，请下载到本地播放"},
        {26001, "该视频暂不支持预览"},
        {31001, "登录信息过期，无法播放"},
        {32008, "超级会员才可播放原画视频哦"},
        {40200, "网路不给力，请稍后再试"},
    };
    return table;
}
}  // namespace

std::string VideoError::showMsg() const {
    auto it = errCodeMap().find(code);
    return it == errCodeMap().end() ? "播放失败" : it->second;
}

// Code 21005 gives "21005:非视频文件，无法播放"; an unlisted 5 gives "5:播放失败".
std::string VideoError::toString() const {
    return std::to_string(code) + ":" + showMsg();
}

}  // namespace pelk
