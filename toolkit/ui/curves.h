#pragma once

namespace toolkit {

// How a tween's linear progress (0..1) maps to the value it shows. Plain functions,
// so a style record can name one as a constant.
using Curve = double (*)(double);

namespace curves {
double linear(double t);
double easeIn(double t);
double easeOut(double t);
double easeInOut(double t);
// Quick start, long soft landing: pop-ups that grow towards the pointer.
double fastOutSlowIn(double t);
}  // namespace curves

}  // namespace toolkit
