/*
 * Prepares the process for fuzzing and lets targets reset queued work and singletons between
 * inputs.
 */
#include "fuzz/fuzz_support.h"

#include <QCoreApplication>
#include <clocale>

#include "toolkit/async/event_loop.h"
#include "toolkit/async/uncaught.h"
#include "toolkit/core/singletons.h"
#include "toolkit/prefs/preferences.h"

namespace fuzzsupport {

void finishInput() {
    toolkit::drainPosted();
    toolkit::Singletons::resetAll();
    // Work posted while the instances were being dropped runs now, not during the next input.
    toolkit::drainPosted();
}

}  // namespace fuzzsupport

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    std::setlocale(LC_NUMERIC, "C");
    toolkit::Preferences::useInMemory();
    toolkit::setUncaughtErrorHandler([](std::exception_ptr) {});
    return 0;
}
