/*
 * Checks the command line that curl() makes from a request, character by character. replyFor fills
 * in just the request part of an HttpReply, and a small table pairs such replies with the exact
 * text expected.
 */
#include "pelk_video_paly/apis/request_curl.h"

#include <gtest/gtest.h>

namespace {

pelk::HttpReply replyFor(std::string method, pelk::HeaderList headers, std::optional<pelk::Json> data) {
    pelk::HttpReply reply;
    reply.request.method = std::move(method);
    reply.request.baseUrl = "https://api.example.com";
    reply.request.path = "/1/x";
    reply.request.query = {{"fr", "pc"}};
    reply.request.headers = std::move(headers);
    reply.request.data = std::move(data);
    return reply;
}

TEST(RequestCurl, DescribesTheRequestWithoutItsSecrets) {
    struct Case {
        std::string name;
        pelk::HttpReply reply;
        std::string expected;
    };
    // The first row drops the Cookie header altogether; the second keeps the names of its two
    // headers and shows *** for their values. The quotes in the JSON body are escaped because the
    // body itself stands in double quotes.
    const std::vector<Case> cases = {
        {"get leaves out Cookie",
         replyFor("GET", {{"Content-Type", "application/json"}, {"Cookie", "sid=s1"}}, std::nullopt),
         R"(curl -i -H "Content-Type: application/json" "https://api.example.com/1/x?fr=pc")"},
        {"post with a body and masked cookie headers",
         replyFor("POST", {{"cookie", "sid=s2"}, {"AUTHORIZATION", "Bearer s3"}}, pelk::Json{{"k", "v"}}),
         R"(curl -i -X POST -H "cookie: ***" -H "AUTHORIZATION: ***" -d "{\"k\":\"v\"}" "https://api.example.com/1/x?fr=pc")"},
    };
    for (const auto& c : cases) EXPECT_EQ(pelk::curl(c.reply), c.expected) << c.name;
}

}  // namespace
