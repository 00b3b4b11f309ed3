/*
 * Keeps one process-wide builder and uses it to lay an error widget over a view whose build
 * failed. The widget is found again by its object name among the view's direct children, so no
 * separate record of it is kept.
 */
#include "toolkit/ui/error_view.h"

#include <QPalette>
#include <QWidget>

namespace toolkit {
namespace {

constexpr const char* kErrorViewName = "toolkit_error_view";

QWidget* greyBox(const ErrorDetails&, QWidget* parent) {
    auto* box = new QWidget(parent);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    box->setPalette(palette);
    // Without this a plain child widget would not paint its palette's window colour.
    box->setAutoFillBackground(true);
    return box;
}

ErrorViewBuilder& builder() {
    static ErrorViewBuilder b = greyBox;
    return b;
}

}  // namespace

void setErrorViewBuilder(ErrorViewBuilder b) {
    builder() = std::move(b);
}

const ErrorViewBuilder& errorViewBuilder() {
    return builder();
}

QWidget* errorViewOf(const QWidget* view) {
    return view ? view->findChild<QWidget*>(kErrorViewName, Qt::FindDirectChildrenOnly) : nullptr;
}

void showBuildFailure(QWidget* view, const ErrorDetails& details) {
    reportError(details);
    if (!view) return;
    delete errorViewOf(view);
    // A copy, so a builder that calls setErrorViewBuilder() does not replace the function while it
    // runs.
    const ErrorViewBuilder current = builder();
    QWidget* shown = current ? current(details, view) : nullptr;
    if (!shown) return;
    // errorViewOf() searches direct children, so it would not find a widget parented elsewhere.
    if (shown->parentWidget() != view) shown->setParent(view);
    shown->setObjectName(kErrorViewName);
    // Over the whole view, in its place, until the next build removes it.
    shown->setGeometry(view->rect());
    shown->raise();
    shown->show();
}

void clearBuildFailure(QWidget* view) {
    delete errorViewOf(view);
}

}  // namespace toolkit
