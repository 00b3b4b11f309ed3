#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "toolkit/json/json.h"

namespace toolkit {

// Bounds on a JSON text read from outside the process (shell frames, service replies,
// preference files). Within them a text is read in time linear in its length, and the
// value it yields can be copied, compared and written out by the recursive code of the
// JSON library without exhausting the stack.
struct JsonLimits {
    // The deepest reply the window reads (a shell frame around a service reply around a
    // list of records with their sub-maps) nests about ten levels. 64 leaves a wide margin
    // for that, while a value of this depth costs a few kilobytes of stack in the
    // recursive copy and dump (even with sanitizer frames), far below any thread's stack.
    std::size_t maxDepth = 64;
    // Members of one object or elements of one array. The longest lists the window reads
    // (a folder's files, a series' episodes, a track's cues) hold a few thousand entries.
    std::size_t maxMembers = 100'000;
    // Length of the whole text in bytes.
    std::size_t maxTextBytes = 4 * 1024 * 1024;
};

// Reads a JSON text within the limits. Key order is kept; when a key occurs twice in an
// object, the last value wins at the place of the first (as browsers read JSON). Throws
// toolkit::FormatError for malformed text or a text past a limit, saying which.
Json parseJson(std::string_view text, JsonLimits limits = {});

// As parseJson, with nothing instead of the FormatError.
std::optional<Json> tryParseJson(std::string_view text, JsonLimits limits = {});

// Whether a value has more than `depth` containers nested one in another (a scalar has
// none, [] one, [{}] two). Looks no deeper than that, so its own recursion is bounded:
// a guard for values built in the process before they reach recursive copies or dumps.
bool nestsDeeperThan(const Json& value, std::size_t depth);

}  // namespace toolkit
