/*
 * Logs a warning the first time its key is seen and drops later ones, whatever their message.
 */
#include "toolkit/ui/ui_log.h"

#include <QSet>

Q_LOGGING_CATEGORY(lcUi, "pelk.ui")

namespace toolkit {

void warnOnce(const QString& key, const QString& message) {
    static QSet<QString> told;
    if (told.contains(key)) return;
    told.insert(key);
    qCWarning(lcUi).noquote() << message;
}

}  // namespace toolkit
