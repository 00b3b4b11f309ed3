#include "pelk_video_paly/report/memory_figures.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cctype>
#include <cstdlib>

namespace pelk {

std::optional<double> toMB(const std::string& figure) {
    const std::string line = figure.substr(0, figure.find('\n'));
    // The leading number, decimals included: "1.5G" is 1536 MB, not 1024.
    std::size_t begin = 0;
    while (begin < line.size() && !std::isdigit(static_cast<unsigned char>(line[begin]))) ++begin;
    std::size_t end = begin;
    while (end < line.size() && (std::isdigit(static_cast<unsigned char>(line[end])) || line[end] == '.'))
        ++end;
    if (begin == end) return std::nullopt;
    const double number = std::strtod(line.substr(begin, end - begin).c_str(), nullptr);
    // The unit is the last run of letters.
    std::size_t unitEnd = line.size();
    while (unitEnd > 0 && !std::isalpha(static_cast<unsigned char>(line[unitEnd - 1]))) --unitEnd;
    std::size_t unitBegin = unitEnd;
    while (unitBegin > 0 && std::isalpha(static_cast<unsigned char>(line[unitBegin - 1]))) --unitBegin;
    // Marks after the unit ("150M+") do not matter; a unit only before the number does.
    if (unitBegin < end) return std::nullopt;
    const std::string unit = line.substr(unitBegin, unitEnd - unitBegin);
    if (unit == "M") return number;
    if (unit == "G") return number * 1024;
    return std::nullopt;
}

PhysMemFigures parsePhysMem(const std::string& topOutput) {
    const QString text = QString::fromStdString(topOutput);
    static const QRegularExpression plain(R"(PhysMem: (.+?) used \((.+?) wired\), (.+?) unused)");
    static const QRegularExpression withCompressor(
        R"(PhysMem: (.+?) used \((.+?) wired, (.+?) compressor\), (.+?) unused)");
    const bool compressor = text.contains("compressor");
    const auto match = (compressor ? withCompressor : plain).match(text);
    if (!match.hasMatch()) return {};
    return {match.captured(1).toStdString(), match.captured(match.lastCapturedIndex()).toStdString()};
}

std::string processMemoryFigure(const std::string& topOutput) {
    QStringList lines = QString::fromStdString(topOutput).split('\n');
    // A final line break ends the last line; it does not start another.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    if (lines.isEmpty()) return {};
    const QString line = lines.size() >= 2 ? lines[lines.size() - 2] : lines.back();
    const QStringList columns = line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    return columns.size() >= 8 ? columns[7].toStdString() : std::string();
}

}  // namespace pelk
