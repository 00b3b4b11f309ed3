/*
 * Picks the icon for the outcome and leaves the strong toast its default duration and no button.
 */
#include "pelk_video_paly/biz/common/show_strong_toast.h"

#include "pelk_video_paly/biz/common/toast.h"

namespace pelk {

void showStrongToast(const std::string& text, bool success) {
    Toast::strongToast(text, success ? kToastSuccessIcon : kToastFailIcon);
}

}  // namespace pelk
