#include "toolkit/ui/curves.h"

#include <cmath>

namespace toolkit::curves {

double linear(double t) {
    return t;
}

double easeIn(double t) {
    return t * t * t;
}

double easeOut(double t) {
    const double u = 1.0 - t;
    return 1.0 - u * u * u;
}

double easeInOut(double t) {
    return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3) / 2.0;
}

double fastOutSlowIn(double t) {
    // A cubic Bézier through (0.4, 0) and (0.2, 1), solved for x by bisection: the
    // curve is monotonic, and forty halvings are far below a pixel.
    auto bezier = [](double a, double b, double s) {
        const double u = 1.0 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    double lo = 0.0;
    double hi = 1.0;
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        (bezier(0.4, 0.2, mid) < t ? lo : hi) = mid;
    }
    return bezier(0.0, 1.0, (lo + hi) / 2);
}

}  // namespace toolkit::curves
