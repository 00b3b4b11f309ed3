#pragma once

#include <map>
#include <optional>
#include <string>

#include "toolkit/json/json.h"

namespace shell {

using toolkit::Json;

// One answer of the shell to a request of the window.
struct Reply {
    Json data = Json::object();
    // Non-empty: the request fails with this text.
    std::string errMsg;
};

// What the shell answers to each request of the window: plausible values for a signed-in
// user, which a JSON file or the command line can change. Anything not named is
// answered with an empty object: every request gets its one reply.
class Replies {
public:
    // `appDataPath`: the folder the window is told to keep its data in.
    explicit Replies(const std::string& appDataPath);

    // Replaces the data of each event named in `table` (event -> data object).
    // Throws std::invalid_argument when the table or one of its values is not an object.
    void merge(const Json& table);
    void setData(const std::string& event, Json data);
    void setError(const std::string& event, std::string errMsg);

    Reply replyTo(const std::string& event) const;
    const Json& dataOf(const std::string& event) const;

private:
    Json m_data = Json::object();
    std::map<std::string, std::string> m_errors;
};

}  // namespace shell
