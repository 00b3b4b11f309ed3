#pragma once

#include <QApplication>
#include <QLoggingCategory>
#include <QString>

#include "toolkit/core/singletons.h"
#include "toolkit/texture/shared_gl.h"

namespace bench {

// The Qt application an engine bench runs in, set up as the player's runner sets up
// its own: GL contexts shared with the views, the toolkit's singletons dropped before
// the application, and no debug logging in the figures.
class BenchApp {
public:
    BenchApp(int& argc, char** argv) : m_app(argc, argv) {
        QLoggingCategory::setFilterRules("pelk.*.debug=false");
    }

    // The value of `--name=VALUE` on the command line, or `fallback`.
    QString option(const QString& name, const QString& fallback = {}) const {
        const QString prefix = "--" + name + "=";
        for (const auto& arg : QCoreApplication::arguments())
            if (arg.startsWith(prefix)) return arg.mid(prefix.size());
        return fallback;
    }

    int exec() { return QApplication::exec(); }

private:
    // Sharing must be asked for before the application object exists.
    struct SharedGl {
        SharedGl() { toolkit::shareGlContexts(); }
    } m_sharedGl;
    QApplication m_app;
    toolkit::SingletonsGuard m_singletons;
};

}  // namespace bench
