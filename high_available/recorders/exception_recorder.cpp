/*
 * Hooks into the toolkit's error handler, error view builder and uncaught-error notification, and
 * also takes exception events, passing all of them through record() to the data centre. Each
 * wrapper holds what it replaced and shares the recorder's alive flag. That flag switches
 * recording off after destruction and also identifies a wrapper as this recorder's own.
 */
#include "high_available/recorders/exception_recorder.h"

#include "high_available/performance.h"
#include "high_available/upload_data.h"
#include "toolkit/async/uncaught.h"

namespace ha {
namespace {

constexpr const char* kError = "FLUTTER_ERROR";
constexpr const char* kErrorWidget = "FLUTTER_ERROR_WIDGET";
constexpr const char* kException = "FLUTTER_EXCEPTION";

void record(std::string message, std::string stack, const char* type) {
    Performance::instance().dataCenter().push(
        std::make_shared<ExceptionUploadData>(std::move(message), std::move(stack), type));
}

}  // namespace

void ExceptionRecorder::HandlerWrapper::operator()(const toolkit::ErrorDetails& details) const {
    // The details' context goes in the place of the stack. Recording comes first, so the error is
    // stored before the previous handler acts on it.
    if (*alive) record(details.text(), details.context, details.isProgrammingError() ? kError : kException);
    if (previous) previous(details);
}

QWidget* ExceptionRecorder::ViewBuilderWrapper::operator()(const toolkit::ErrorDetails& details,
                                                           QWidget* parent) const {
    if (*alive) record(details.text(), details.context, kErrorWidget);
    // With no previous builder the caller gets a null widget, although the error has been
    // recorded.
    return previous ? previous(details, parent) : nullptr;
}

ExceptionRecorder::ExceptionRecorder() : BaseRecorder({typeid(ExceptionEvent), typeid(RouterEvent)}) {
    // The current builder is read into the wrapper before the wrapper takes its place, which keeps
    // the chain intact.
    toolkit::setErrorViewBuilder(ViewBuilderWrapper{toolkit::errorViewBuilder(), m_alive});
    m_uncaught =
        toolkit::onUncaughtError([alive = std::weak_ptr<const bool>(m_alive)](std::exception_ptr error) {
            if (alive.expired()) return;
            record(toolkit::describeException(error), "", kError);
        });
    wrapErrorHandler();
}

ExceptionRecorder::~ExceptionRecorder() {
    *m_alive = false;
    // Put back what was there before, unless someone has wrapped the wrappers since.
    if (const auto* own = toolkit::errorHandler().target<HandlerWrapper>(); own && own->alive == m_alive)
        toolkit::setErrorHandler(own->previous);
    if (const auto* own = toolkit::errorViewBuilder().target<ViewBuilderWrapper>();
        own && own->alive == m_alive)
        toolkit::setErrorViewBuilder(own->previous);
}

void ExceptionRecorder::wrapErrorHandler() {
    // target() gives null for a handler of another type. Comparing the flag's pointer then tells
    // this recorder's wrapper from one that belongs to another recorder.
    const auto* own = toolkit::errorHandler().target<HandlerWrapper>();
    // Without this test each route change would add another layer, and a single error would be
    // recorded once per layer.
    if (own && own->alive == m_alive) return;
    toolkit::setErrorHandler(HandlerWrapper{toolkit::errorHandler(), m_alive});
}

void ExceptionRecorder::onReceivedEvent(const std::shared_ptr<BaseEvent>& event) {
    if (const auto* error = dynamic_cast<const ExceptionEvent*>(event.get())) {
        record(error->message, error->stack, error->type.c_str());
        return;
    }
    // Feature code may have installed a handler of its own since: from this page on,
    // its errors are recorded too.
    if (dynamic_cast<const RouterEvent*>(event.get())) wrapErrorHandler();
}

}  // namespace ha
