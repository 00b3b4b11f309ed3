#pragma once

#include <QPointF>
#include <QSizeF>
#include <string>
#include <vector>

class QWidget;

namespace ha {

// The share of a node's width and height that its content covers.
struct Percent {
    double width = 0;
    double height = 0;
    bool isFull() const { return height > 0.8 && width > 0.6; }
    std::string toString() const;
};

// A covered rectangle, in the coordinates of the node it was collected for.
struct RenderInfo {
    QPointF offset;
    QSizeF size;
};

// An interval on one axis; a negative bound is stored as 0.
class Line {
public:
    Line(double min, double max);
    double min() const { return m_min; }
    double max() const { return m_max; }
    void setMin(double v) { m_min = v < 0 ? 0.0 : v; }
    void setMax(double v) { m_max = v < 0 ? 0.0 : v; }
    double length() const { return m_max - m_min; }
    // Touching counts as overlapping.
    bool overlaps(const Line& other) const;

private:
    double m_min = 0;
    double m_max = 0;
};

// Merges `line` into the list: the first line it overlaps absorbs it and every later
// overlapping line; with none it is appended.
void insertIntoList(const Line& line, std::vector<Line>& lines);

// How much of a widget its visible descendants cover, per axis.
class CoverCalculate {
public:
    static Percent calculateCoverage(const QWidget* node);

private:
    static Percent coverage(const QWidget* node, std::vector<RenderInfo>& covered);
    static Percent alone(const QWidget* node);
};

}  // namespace ha
