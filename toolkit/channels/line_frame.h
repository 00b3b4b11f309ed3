#pragma once

#include <QByteArray>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "toolkit/channels/method_channel.h"

namespace toolkit {

// One channel call as a line of the socket that joins a channel to another process:
// {"method": <text>, "args": <JSON text>}. The argument travels as a JSON text because
// that is what the channel's callers pass; the line's own JSON only wraps it.
std::string encodeLineFrame(const std::string& method, const std::string& argsText);

// A line that is not a frame, and why, for the log.
struct LineFrameError {
    std::string reason;
};
// The call a line carries. The line is checked to be UTF-8 before it is read as JSON.
std::variant<MethodCall, LineFrameError> decodeLineFrame(std::string_view line);

// Cuts a byte stream into lines. A line longer than the cap is refused whole: what has
// been buffered is dropped, and so is the rest of it up to its newline, so that a
// peer cannot make the reader hold an unbounded line.
class LineSplitter {
public:
    // Half a megabyte: far above any frame the bridge sends (its largest, the user
    // information with remote settings, is a few kilobytes), far below what would
    // strain the process.
    static constexpr std::size_t kDefaultMaxLineBytes = 512 * 1024;

    using OnLine = std::function<void(std::string_view line)>;
    // Told once per refused line.
    using OnOversized = std::function<void()>;

    explicit LineSplitter(std::size_t maxLineBytes = kDefaultMaxLineBytes) : m_maxLineBytes(maxLineBytes) {}

    void feed(const QByteArray& bytes, const OnLine& onLine, const OnOversized& onOversized);
    std::size_t bufferedBytes() const { return static_cast<std::size_t>(m_buffer.size()); }

private:
    std::size_t m_maxLineBytes;
    QByteArray m_buffer;
    // Inside a refused line: bytes are dropped up to the next newline.
    bool m_skipping = false;
};

}  // namespace toolkit
