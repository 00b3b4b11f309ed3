/*
 * Sends the shell's video and download events through the bridge to the real inbound handlers and
 * checks what comes out at both ends: the events emitted on the bus and the base parameters sent
 * back to the shell. The fixture installs the handlers and records the bus events, a table
 * supplies valid and malformed data for requests, and a last test sends the same events as
 * broadcasts, which must act alike but get no answer.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "pelk_video_paly/bridge/bridge.h"
#include "pelk_video_paly/bridge/inbound_handlers.h"
#include "pelk_video_paly/report/tosk_report.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "tests/pelk_video_paly/support/fake_shell.h"
#include "tests/pelk_video_paly/support/inbound_request.h"

using toolkit::Json;

namespace {

struct VideoRequestCase {
    const char* name;
    const char* event;
    Json data;
    // True when the answer must be a refusal; such a case expects neither base parameters nor bus
    // events.
    bool refused;
    // The base parameters sent to the shell; none when nothing may be sent.
    std::optional<Json> baseParams;
    // The bus events emitted, by name, with their argument (null for none).
    std::vector<std::pair<std::string, Json>> emitted;
};

// GoogleTest finds this by its name and signature and then prints the case's name on failure
// instead of its raw bytes.
void PrintTo(const VideoRequestCase& c, std::ostream* os) {
    *os << c.name;
}

// Every value is text, t0 included. The case table below copies from this constant during static
// initialisation, which follows the order in the file, so it must stay above the table.
const Json kChange = {
    {"t0", "1700000000000"}, {"fid", "f2"}, {"type", "video"}, {"subType", "mp4"}, {"from", "103099"}};

// Takes its argument by value, so the shared kChange is left as it is.
Json without(Json data, const char* key) {
    data.erase(key);
    return data;
}

Json with(Json data, const char* key, Json value) {
    data[key] = std::move(value);
    return data;
}

class VideoRequests : public ::testing::TestWithParam<VideoRequestCase> {
public:
    void SetUp() override {
        pelk::bridge().setInboundHandlers(pelk::inboundHandlers());
        for (const char* name : {"videoChanged", "downloadOnSelectPath"}) {
            pelk::eventBus().on(name, [this, name](const std::any& argument) {
                // An empty argument is recorded as null and one of another type as "not json", so
                // a wrong type fails the comparison instead of throwing here.
                const auto* json = std::any_cast<Json>(&argument);
                emitted.emplace_back(name, argument.has_value() ? (json ? *json : Json("not json")) : Json());
            });
        }
    }
    // Requests such as fact.baseParams are still open after a test; they are answered while the
    // shell member exists.
    void TearDown() override { shell.answerAll(); }

    // The default for "event" matters: the bridge's own answers are in the list too, and they
    // carry no event.
    std::vector<Json> baseParams() {
        std::vector<Json> out;
        for (const auto& s : shell.sent())
            if (s.message.value("event", "") == "fact.baseParams") out.push_back(s.message["data"]);
        return out;
    }

    testenv::FakeShell shell;
    std::vector<std::pair<std::string, Json>> emitted;
};

// Missing origin fields are reported as null, and the bus gets the data unchanged. Only t0 is
// required, as numeric text: "1700000000000" passes, while the number 1700000000000 and the text
// "soon" are refused. The chosen download path is not passed on; its bus event has no argument.
const std::vector<VideoRequestCase> kVideoRequestCases = {
    {"another video",
     "window.videoChanged",
     kChange,
     false,
     Json{{"video_entry_type", "originalWindow"},
          {"b_type", "video"},
          {"b_stype", "mp4"},
          {"b_from", "103099"}},
     {{"videoChanged", kChange}}},
    {"without subType",
     "window.videoChanged",
     without(kChange, "subType"),
     false,
     Json{{"video_entry_type", "originalWindow"},
          {"b_type", "video"},
          {"b_stype", nullptr},
          {"b_from", "103099"}},
     {{"videoChanged", without(kChange, "subType")}}},
    {"without any origin",
     "window.videoChanged",
     {{"t0", "1700000000000"}, {"fid", "f2"}},
     false,
     Json{{"video_entry_type", "originalWindow"},
          {"b_type", nullptr},
          {"b_stype", nullptr},
          {"b_from", nullptr}},
     {{"videoChanged", {{"t0", "1700000000000"}, {"fid", "f2"}}}}},
    {"without t0", "window.videoChanged", without(kChange, "t0"), true, std::nullopt, {}},
    {"t0 a number", "window.videoChanged", with(kChange, "t0", 1700000000000), true, std::nullopt, {}},
    {"t0 not a number", "window.videoChanged", with(kChange, "t0", "soon"), true, std::nullopt, {}},
    {"download path chosen",
     "download.onSelectPath",
     {{"path", "/home/u/Downloads"}},
     false,
     std::nullopt,
     {{"downloadOnSelectPath", nullptr}}},
};

TEST_P(VideoRequests, ActOnValidDataAndRefuseAMissingOrMalformedStartTime) {
    const auto& c = GetParam();
    testenv::expectAnswered(testenv::inboundRequest(shell, c.event, c.data), c.refused);
    const auto params = baseParams();
    if (c.baseParams) {
        ASSERT_EQ(params.size(), 1u);
        // The outer data belongs to the bridge message; the parameters sit one level deeper, under
        // a data key of their own.
        EXPECT_EQ(params[0]["data"], *c.baseParams);
        // The text has become a number in the shared report. It is checked only for accepted
        // cases, as a refused one says nothing about the value held before.
        EXPECT_EQ(pelk::toskReport().t0, 1700000000000.0);
    } else {
        EXPECT_TRUE(params.empty());
    }
    // Also compared for refused cases, where it must be empty: the check of t0 has to come before
    // the event is emitted.
    EXPECT_EQ(emitted, c.emitted);
}

INSTANTIATE_TEST_SUITE_P(Table, VideoRequests, ::testing::ValuesIn(kVideoRequestCases));

// Borrows the parameterised fixture without a parameter, so GetParam() must not be called here.
TEST_F(VideoRequests, BroadcastsRunTheSameHandlersWithoutAnAnswer) {
    testenv::inboundBroadcast(shell, "window.videoChanged", kChange);
    testenv::inboundBroadcast(shell, "download.onSelectPath", Json::object());
    EXPECT_EQ(emitted, (std::vector<std::pair<std::string, Json>>{{"videoChanged", kChange},
                                                                  {"downloadOnSelectPath", nullptr}}));
    // One, from the video event; choosing a download path sends no parameters.
    EXPECT_EQ(baseParams().size(), 1u);
    EXPECT_FALSE(testenv::answeredAny(shell));
}

}  // namespace
