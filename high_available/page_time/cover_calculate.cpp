/*
 * Estimates how much of a widget its content covers by collecting covered rectangles from the
 * bottom of the tree up. coverage recurses into the children, moves their rectangles into the
 * parent's coordinates, and projects them on each axis through insertIntoList. A node with no
 * covered rectangles below it is judged by its own kind in alone. Width and height are separate
 * shares, not an area.
 */
#include "high_available/page_time/cover_calculate.h"

#include <QWidget>
#include <algorithm>
#include <sstream>

#include "toolkit/ui/widget_tree.h"

namespace ha {

namespace tree = toolkit::widget_tree;

namespace {
// Real numbers as text keep a decimal point: 1.0, not 1.
std::string realText(double v) {
    std::ostringstream out;
    out << v;
    std::string text = out.str();
    // The n in the search set also catches inf and nan, which must not get a decimal point.
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}
}  // namespace

std::string Percent::toString() const {
    return "Percent: width = " + realText(width) + ",height = " + realText(height);
}

Line::Line(double min, double max) {
    setMin(min);
    setMax(max);
}

// Two intervals meet when their lengths add up to at least the span around both: 0-10 and 10-20
// give 20 >= 20, while 0-10 and 11-20 give 19 < 20.
bool Line::overlaps(const Line& other) const {
    const double span = std::max(m_max, other.m_max) - std::min(m_min, other.m_min);
    return length() + other.length() >= span;
}

// Expects the lines in the list not to overlap each other, and keeps it so. That is why later
// lines need comparing only with the new line, not with the widened absorber. Inserting 5-25 into
// 0-10 and 20-30 first widens 0-10 to 0-25, then takes in 20-30 and leaves 0-30.
void insertIntoList(const Line& line, std::vector<Line>& lines) {
    Line* absorber = nullptr;
    for (auto it = lines.begin(); it != lines.end();) {
        if (!it->overlaps(line)) {
            ++it;
            continue;
        }
        if (!absorber) {
            it->setMin(std::min(it->min(), line.min()));
            it->setMax(std::max(it->max(), line.max()));
            absorber = &*it;
            ++it;
            continue;
        }
        absorber->setMin(std::min(absorber->min(), it->min()));
        absorber->setMax(std::max(absorber->max(), it->max()));
        const auto index = absorber - lines.data();
        it = lines.erase(it);
        absorber = lines.data() + index;
    }
    if (!absorber) lines.push_back(line);
}

Percent CoverCalculate::calculateCoverage(const QWidget* node) {
    std::vector<RenderInfo> covered;
    return node ? coverage(node, covered) : Percent{};
}

Percent CoverCalculate::coverage(const QWidget* node, std::vector<RenderInfo>& covered) {
    tree::forEachChild(node, [&covered](QWidget* child) {
        std::vector<RenderInfo> own;
        const Percent share = coverage(child, own);
        const QPointF offset = tree::offsetOf(child);
        // A child that counts as full becomes one rectangle of its whole size, hiding the gaps
        // inside it. Otherwise its own rectangles are passed up, shifted by its offset.
        if (share.isFull()) {
            covered.push_back({offset, QSizeF(tree::sizeOf(child))});
            return;
        }
        for (const auto& r : own) covered.push_back({r.offset + offset, r.size});
    });
    if (covered.empty()) return alone(node);

    // Each axis merges on its own, so overlaps count once. In a 100 x 100 node, 50 x 50 rectangles
    // at (0, 0) and (50, 50) give 1.0 on both axes.
    std::vector<Line> xs;
    std::vector<Line> ys;
    for (const auto& r : covered) {
        insertIntoList(Line(r.offset.x(), r.offset.x() + r.size.width()), xs);
        insertIntoList(Line(r.offset.y(), r.offset.y() + r.size.height()), ys);
    }
    double sumX = 0;
    double sumY = 0;
    for (const auto& l : xs) sumX += l.length();
    for (const auto& l : ys) sumY += l.length();
    const QSize size = tree::sizeOf(node);
    // Guards the divisions below against a zero width or height.
    if (size.isEmpty()) return {};
    return {sumX / size.width(), sumY / size.height()};
}

// All or nothing: a texture always counts as full, images and text only when filled, a leaf only
// when it has a size, and a bare container never.
Percent CoverCalculate::alone(const QWidget* node) {
    const auto kind = tree::kindOf(node);
    switch (kind.kind) {
        case toolkit::RenderKind::texture:
            return {1, 1};
        case toolkit::RenderKind::image:
        case toolkit::RenderKind::text:
            return kind.filled ? Percent{1, 1} : Percent{};
        case toolkit::RenderKind::leaf:
            return tree::sizeOf(node).isEmpty() ? Percent{} : Percent{1, 1};
        case toolkit::RenderKind::container:
            return {};
    }
    return {};
}

}  // namespace ha
