#pragma once

#include <functional>

#include "toolkit/core/error_handler.h"

class QWidget;

namespace toolkit {

// Builds the view shown in place of a view whose build failed, as a child of
// `parent`. It starts as a plain grey box; whoever replaces it can read the current
// one first to build with it.
using ErrorViewBuilder = std::function<QWidget*(const ErrorDetails& details, QWidget* parent)>;
void setErrorViewBuilder(ErrorViewBuilder builder);
const ErrorViewBuilder& errorViewBuilder();

// A build of `view` failed: the error goes to the error handler and the builder's
// error view covers `view` until its next build succeeds.
void showBuildFailure(QWidget* view, const ErrorDetails& details);
// The build of `view` succeeded: an error view shown over it goes.
void clearBuildFailure(QWidget* view);
// The error view shown over `view`, if any.
QWidget* errorViewOf(const QWidget* view);

}  // namespace toolkit
