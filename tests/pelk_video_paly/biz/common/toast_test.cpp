#include "pelk_video_paly/biz/common/toast.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/biz/common/show_strong_toast.h"
#include "tests/support/test_env.h"

using pelk::Toast;
using pelk::ToastMessage;
using pelk::ToastType;

namespace {

class ToastService : public ::testing::Test {
protected:
    ToastService() {
        QObject::connect(&Toast::instance(), &Toast::changed, [this] { ++changes; });
    }
    static std::optional<std::string> shownText() {
        const auto& current = Toast::instance().current();
        return current ? std::optional(current->text) : std::nullopt;
    }
    int changes = 0;
};

TEST_F(ToastService, AToastShowsForItsDurationAndANewOneReplacesItAndRestartsTheHiding) {
    Toast::showText("复制成功");
    EXPECT_EQ(
        Toast::instance().current(),
        (ToastMessage{.text = "复制成功", .type = ToastType::text, .clickable = false, .duration = 1500}));
    testenv::clock().advance(1000);
    Toast::toast("音量 50%", ToastType::volume, false, 800);
    EXPECT_EQ(shownText(), "音量 50%");
    testenv::clock().advance(799);
    EXPECT_EQ(shownText(), "音量 50%");
    testenv::clock().advance(1);
    EXPECT_EQ(shownText(), std::nullopt);
    EXPECT_EQ(changes, 3);
}

TEST_F(ToastService, WhileDisabledToastsAreDroppedAndTheOneShownGoes) {
    Toast::toast("1.5X", ToastType::speed);
    Toast::disable();
    EXPECT_EQ(shownText(), std::nullopt);
    Toast::toast("2.0X", ToastType::speed);
    EXPECT_EQ(shownText(), std::nullopt);
    testenv::clock().advance(5000);

    Toast::enable();
    Toast::toast("2.0X", ToastType::speed);
    EXPECT_EQ(shownText(), "2.0X");
    testenv::clock().advance(1500);
    EXPECT_EQ(shownText(), std::nullopt);
}

TEST_F(ToastService, AStrongToastCarriesItsIconAndButtonAndTheButtonRunsItsCallback) {
    int taps = 0;
    Toast::strongToast("已导出到视频所在目录", "icon.png", 3000, "去查看", [&] { ++taps; });
    EXPECT_EQ(Toast::instance().current(), (ToastMessage{.text = "已导出到视频所在目录",
                                                         .type = ToastType::strong,
                                                         .clickable = true,
                                                         .duration = 3000,
                                                         .icon = "icon.png",
                                                         .buttonText = "去查看"}));
    Toast::tapButton();
    EXPECT_EQ(taps, 1);
    // A toast that replaces it takes its button away.
    Toast::strongToast("文稿原文正在导出", "");
    EXPECT_FALSE(Toast::instance().current()->clickable);
    Toast::tapButton();
    EXPECT_EQ(taps, 1);
    testenv::clock().advance(Toast::kDefaultDuration);
    EXPECT_EQ(shownText(), std::nullopt);
}

TEST_F(ToastService, ShowStrongToastPicksTheOutcomesIcon) {
    pelk::showStrongToast("已保存", true);
    EXPECT_EQ(Toast::instance().current()->icon, "assets/images/video_player/ai_tip_success.png");
    EXPECT_EQ(Toast::instance().current()->duration, Toast::kDefaultDuration);
    pelk::showStrongToast("失败了", false);
    EXPECT_EQ(Toast::instance().current()->icon, "assets/images/video_player/ai_tip_fail.png");
    EXPECT_EQ(shownText(), "失败了");
    testenv::clock().advance(Toast::kDefaultDuration);
}

}  // namespace
