/*
 * Turns channel calls into newline-terminated JSON lines and back, and cuts incoming bytes into
 * such lines. LineSplitter::feed hands out each line without its newline, as a view that holds
 * only during the callback; decodeLineFrame then checks encoding, JSON shape and field types in
 * that order and reports the first mismatch as a value.
 */
#include "toolkit/channels/line_frame.h"

#include <QStringDecoder>

#include "toolkit/core/errors.h"
#include "toolkit/json/json_parse.h"

namespace toolkit {
namespace {

bool isValidUtf8(std::string_view bytes) {
    // Stateless makes a sequence cut off at the end an error, not a state kept for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // The decoder works when its result is taken, not when it is called.
    const QString decoded =
        decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

}  // namespace

std::string encodeLineFrame(const std::string& method, const std::string& argsText) {
    Json frame = Json::object();
    frame["method"] = method;
    frame["args"] = argsText;
    std::string line = frame.dump();
    // JSON escapes line breaks inside strings, so this is the only raw newline in the frame.
    line.push_back('\n');
    return line;
}

std::variant<MethodCall, LineFrameError> decodeLineFrame(std::string_view line) {
    if (!isValidUtf8(line)) return LineFrameError{"not valid UTF-8"};
    Json frame;
    try {
        frame = parseJson(line);
    } catch (const FormatError& e) {
        return LineFrameError{std::string("not JSON: ") + e.what()};
    }
    if (!frame.is_object()) return LineFrameError{"not a JSON object"};
    auto method = frame.find("method");
    auto args = frame.find("args");
    if (method == frame.end() || !method->is_string()) return LineFrameError{"no text method"};
    if (args == frame.end() || !args->is_string()) return LineFrameError{"no text args"};
    // The args text is passed on as a JSON string, not parsed here.
    return MethodCall{method->get<std::string>(), *args};
}

void LineSplitter::feed(const QByteArray& bytes, const OnLine& onLine, const OnOversized& onOversized) {
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        const qsizetype end = newline < 0 ? bytes.size() : newline;
        if (!m_skipping) {
            // The cap counts bytes without the newline: with a cap of 5, "abc" and then "de\n"
            // pass as one line.
            const auto pending = static_cast<std::size_t>(m_buffer.size() + (end - start));
            if (pending > m_maxLineBytes) {
                m_buffer.clear();
                m_skipping = true;
                onOversized();
            } else {
                m_buffer.append(bytes.constData() + start, end - start);
            }
        }
        if (newline < 0) break;
        if (!m_skipping) {
            // The local array keeps the view's bytes alive while the callback runs.
            const QByteArray line = std::exchange(m_buffer, QByteArray());
            onLine(std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
        }
        m_skipping = false;
        start = newline + 1;
    }
}

}  // namespace toolkit
