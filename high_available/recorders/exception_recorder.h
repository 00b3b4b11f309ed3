#pragma once

#include <memory>

#include "high_available/stages.h"
#include "toolkit/async/subscription.h"
#include "toolkit/core/error_handler.h"
#include "toolkit/ui/error_view.h"

namespace ha {

// Errors of every kind leave as error records: those reported to the monitor, views
// whose build failed, errors of the process that no guarded scope took, and callback
// errors that reached the toolkit's error handler. The three hooks record, then go on
// as whatever was installed before would have.
class ExceptionRecorder : public BaseRecorder {
public:
    ExceptionRecorder();
    ~ExceptionRecorder() override;
    void onReceivedEvent(const std::shared_ptr<BaseEvent>& event) override;

    // Records, then passes the error on to the handler it replaced.
    struct HandlerWrapper {
        toolkit::ErrorHandler previous;
        std::shared_ptr<const bool> alive;
        void operator()(const toolkit::ErrorDetails& details) const;
    };
    // Records, then builds with the builder it replaced.
    struct ViewBuilderWrapper {
        toolkit::ErrorViewBuilder previous;
        std::shared_ptr<const bool> alive;
        QWidget* operator()(const toolkit::ErrorDetails& details, QWidget* parent) const;
    };

private:
    // Wraps the toolkit's current error handler, unless it is already this recorder's.
    void wrapErrorHandler();

    // The wrappers outlive the recorder when someone wrapped them in turn: then they
    // only pass errors on.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    toolkit::Subscription m_uncaught;
};

}  // namespace ha
