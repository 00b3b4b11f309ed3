/*
 * Checks the shape of each environment's addresses and how a name selects one of them. The
 * selection and the environment variables hold for the whole process, so the fixture puts both
 * back after every test.
 */
#include "pelk_video_paly/config/config.h"

#include <gtest/gtest.h>

#include <QUrl>
#include <cstdlib>

namespace {

using pelk::Config;

class ConfigTest : public ::testing::Test {
protected:
    void TearDown() override {
        Config::setEnv(std::nullopt);
        ::unsetenv("PELK_DAILY_CLOUD_HOST");
        ::unsetenv("PELK_DAILY_WEB_HOST");
        ::unsetenv("PELK_DAILY_NOTE_WEB_HOST");
    }
};

TEST_F(ConfigTest, EveryEnvironmentKeepsTheAddressShapes) {
    for (const auto& env : {Config::production(), Config::preRelease(), Config::daily()}) {
        EXPECT_EQ(env.pelkUrl.back(), '/') << env.pelkUrl;
        EXPECT_EQ(QUrl(QString::fromStdString(env.noteWebUrl)).path().toStdString(),
                  "/blm/aivideo-note-830/pc");
    }
    // Daily is left out because its hosts can come from the environment variables, which may name
    // plain http addresses.
    for (const auto& env : {Config::production(), Config::preRelease()}) {
        for (const auto* address : {&env.cloudHost, &env.noteHost, &env.pelkUrl, &env.noteWebUrl})
            EXPECT_EQ(address->rfind("https://", 0), 0u) << *address;
    }
}

TEST_F(ConfigTest, TheEnvArgumentChoosesTheTableEntry) {
    ::setenv("PELK_DAILY_CLOUD_HOST", "http://127.0.0.1:4000/", 1);
    ::setenv("PELK_DAILY_WEB_HOST", "http://127.0.0.1:4001", 1);
    ::setenv("PELK_DAILY_NOTE_WEB_HOST", "http://127.0.0.1:4002/", 1);
    // The variables are set with and without a closing slash on purpose: the cloud host loses its
    // slash, and the web address gains one.
    for (const char* name : {"dev", "daily"}) {
        Config::setEnv(name);
        EXPECT_EQ(Config::cloudHost(), "http://127.0.0.1:4000");
        EXPECT_EQ(Config::pelkUrl(), "http://127.0.0.1:4001/");
        EXPECT_EQ(Config::noteWebUrl(), "http://127.0.0.1:4002/blm/aivideo-note-830/pc");
    }
    Config::setEnv("pre");
    EXPECT_EQ(Config::env(), Config::preRelease());
    // An unknown name and no name at all both fall back to production.
    for (const std::optional<std::string>& other :
         {std::optional<std::string>("prod"), std::optional<std::string>("staging"),
          std::optional<std::string>()}) {
        Config::setEnv(other);
        EXPECT_EQ(Config::env(), Config::production());
    }
}

}  // namespace
