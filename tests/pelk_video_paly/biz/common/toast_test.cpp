#include "pelk_video_paly/biz/common/toast.h"

#include <gtest/gtest.h>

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

}  // namespace
