#pragma once

#include <string>

namespace pelk {

inline constexpr const char* kToastSuccessIcon = "assets/images/video_player/ai_tip_success.png";
inline constexpr const char* kToastFailIcon = "assets/images/video_player/ai_tip_fail.png";

// The AI panels' outcome toast: the text with the success or the failure icon.
void showStrongToast(const std::string& text, bool success);

}  // namespace pelk
