#include "pelk_video_paly/biz/series/exposure_widget.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

// A mount is the wrapper's own showing: rebuilding it reports nothing, hiding and
// showing it again reports again, and its window coming back does not.
TEST(ExposureWidget, ReportsOncePerShowingOfItsOwnNotPerRebuildOrWindowShow) {
    QWidget window;
    int exposures = 0;
    auto* wrapper = new pelk::ExposureWidget([&exposures] { ++exposures; }, new QLabel("0"), &window);
    EXPECT_EQ(exposures, 0) << "not on screen yet";
    window.show();
    EXPECT_EQ(exposures, 1);

    for (int i = 1; i <= 10; ++i) {
        wrapper->setChild(new QLabel(QString::number(i)));
        wrapper->setOnExposure([&exposures] { ++exposures; });
    }
    EXPECT_EQ(exposures, 1) << "rebuilt ten times";
    EXPECT_EQ(wrapper->child()->parentWidget(), wrapper);

    window.hide();
    window.show();
    EXPECT_EQ(exposures, 1) << "its window shown again";

    wrapper->hide();
    wrapper->show();
    wrapper->hide();
    wrapper->show();
    EXPECT_EQ(exposures, 3) << "hidden and shown twice";
}

}  // namespace
