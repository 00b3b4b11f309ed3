#include "toolkit/core/redact.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace toolkit {
namespace {

constexpr std::array<std::string_view, 10> secretWords{"cookie",   "token",        "sign",    "password",
                                                       "passwd",   "secret",       "session", "ticket",
                                                       "auth_key", "authorization"};
// Too short to look for inside longer names ("design"): secret only as the whole name.
constexpr std::array<std::string_view, 1> secretNames{"sig"};

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

std::string lowered(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool isSecretName(std::string_view name) {
    const auto lower = lowered(name);
    return std::any_of(secretWords.begin(), secretWords.end(),
                       [&](std::string_view w) { return lower.find(w) != std::string::npos; }) ||
           std::find(secretNames.begin(), secretNames.end(), lower) != secretNames.end();
}

// A cookie's value is a whole list of name=value pairs, any of them secret; an
// authorization's is a scheme, a space and the credentials.
bool isWholeLineName(std::string_view name) {
    const auto lower = lowered(name);
    return lower.find("cookie") != std::string::npos || lower.find("authorization") != std::string::npos;
}

// The name that ends right before `end` (exclusive), skipping one closing quote.
std::string_view nameBefore(std::string_view text, std::size_t end) {
    if (end > 0 && text[end - 1] == '"') --end;
    std::size_t begin = end;
    while (begin > 0 && isNameChar(text[begin - 1])) --begin;
    return text.substr(begin, end - begin);
}

// Where the value that starts at `pos` ends. A quoted value runs to its closing
// quote (escapes honoured); a bare one to the next separator.
std::size_t valueEnd(std::string_view text, std::size_t pos, bool quoted, bool cookie) {
    if (quoted) {
        for (std::size_t i = pos; i < text.size(); ++i) {
            if (text[i] == '\\') {
                ++i;
            } else if (text[i] == '"') {
                return i;
            }
        }
        return text.size();
    }
    std::size_t i = pos;
    if (cookie) {
        while (i < text.size() && text[i] != '&' && text[i] != '\n' && text[i] != '"') ++i;
        return i;
    }
    while (i < text.size() && text[i] != '&' && text[i] != ';' && text[i] != ',' && text[i] != ' ' &&
           text[i] != '"' && text[i] != '\n' && text[i] != '}')
        ++i;
    return i;
}

}  // namespace

std::string redact(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '=' && c != ':') continue;
        const auto name = nameBefore(text, i);
        if (!isSecretName(name)) continue;
        const bool cookie = isWholeLineName(name);
        std::size_t start = i + 1;
        while (c == ':' && start < text.size() && text[start] == ' ') ++start;
        const bool quoted = start < text.size() && text[start] == '"';
        // A bare value after a colon is a header ("Cookie: a=b") or prose; only a
        // cookie or authorization header is taken as a secret there.
        if (c == ':' && !quoted && !cookie) continue;
        if (quoted) ++start;
        const std::size_t end = valueEnd(text, start, quoted, cookie && !quoted);
        if (end == start) continue;
        out.append(text.substr(copied, start - copied));
        out.append(redactedMark);
        copied = end;
        i = end == 0 ? 0 : end - 1;
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace toolkit
