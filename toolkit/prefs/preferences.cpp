/*
 * Stores preferences as JSON values, either in a map in memory or as JSON text in an INI file.
 * useInMemory and useFile only record the choice and drop the held store; the next getInstance
 * call creates the chosen one and hands out that same store until another switch. The typed
 * getters all go through the virtual get, and answer nothing both for a missing key and for a
 * value of an unsuitable kind.
 */
#include "toolkit/prefs/preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>
#include <map>

#include "toolkit/core/singletons.h"
#include "toolkit/json/json_parse.h"

namespace toolkit {
namespace {

Q_LOGGING_CATEGORY(lcPrefs, "toolkit.prefs")

class MemoryPreferences : public Preferences {
public:
    std::optional<Json> get(const std::string& key) const override {
        auto it = m_values.find(key);
        if (it == m_values.end()) return std::nullopt;
        return it->second;
    }
    std::vector<std::string> keys() const override {
        std::vector<std::string> out;
        for (const auto& [k, v] : m_values) out.push_back(k);
        return out;
    }
    Task<bool> set(const std::string& key, Json value) override {
        m_values[key] = std::move(value);
        co_return true;
    }
    // Removing a key that is not there succeeds as well.
    Task<bool> remove(const std::string& key) override {
        m_values.erase(key);
        co_return true;
    }

private:
    std::map<std::string, Json> m_values;
};

// INI files keep no kinds (every value reads back as text), so each value is stored
// as its JSON text and decoded on reading.
class FilePreferences : public Preferences {
public:
    explicit FilePreferences(const std::string& path)
        : m_settings(QString::fromStdString(path), QSettings::IniFormat) {}

    std::optional<Json> get(const std::string& key) const override {
        const auto raw = m_settings.value(QString::fromStdString(key));
        if (!raw.isValid()) return std::nullopt;
        // Text that does not parse reads as a missing key, so one damaged entry does not make the
        // caller fail.
        return tryParseJson(raw.toString().toStdString());
    }
    // Lists a key even when its text does not parse and get gives nothing for it.
    std::vector<std::string> keys() const override {
        std::vector<std::string> out;
        for (const auto& k : m_settings.allKeys()) out.push_back(k.toStdString());
        return out;
    }
    Task<bool> set(const std::string& key, Json value) override {
        // The text 5 is stored with its JSON quotes and the number 5 without, which keeps them
        // apart on reading. dump throws for a string that is not valid UTF-8, before the settings
        // are touched.
        m_settings.setValue(QString::fromStdString(key), QString::fromStdString(value.dump()));
        co_return synced();
    }
    Task<bool> remove(const std::string& key) override {
        m_settings.remove(QString::fromStdString(key));
        co_return synced();
    }

private:
    // Whether the file took the change. A file that cannot be written (a read-only
    // folder) loses every setting from here on: said once, not at every change.
    bool synced() {
        // setValue and remove change only the settings in memory; sync writes them out, so the
        // status has to be read after it.
        m_settings.sync();
        const bool ok = m_settings.status() == QSettings::NoError;
        if (!ok && !m_toldUnwritable) {
            // Never cleared again, so a store warns at most once even if a later write succeeds.
            m_toldUnwritable = true;
            qCWarning(lcPrefs, "the settings file %s cannot be written: settings are kept only until exit",
                      qPrintable(m_settings.fileName()));
        }
        return ok;
    }

    mutable QSettings m_settings;
    bool m_toldUnwritable = false;
};

struct Holder {
    // Null until first use and after each switch, which tells getInstance to create a store.
    std::shared_ptr<Preferences> prefs;
};

// Empty means the default path.
std::optional<std::string>& configuredPath() {
    static std::optional<std::string> path;
    return path;
}

bool& inMemory() {
    static bool value = false;
    return value;
}

}  // namespace

// More than a query: it also creates the folder the path lies in.
std::string Preferences::defaultFilePath() {
    auto dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(dir);
    return QDir(dir).filePath("preferences.ini").toStdString();
}

void Preferences::useInMemory() {
    inMemory() = true;
    configuredPath().reset();
    // Dropping the store even when it was already in memory gives every call a fresh, empty one.
    Singleton<Holder>::instance().prefs.reset();
}

void Preferences::useFile(const std::string& path) {
    inMemory() = false;
    configuredPath() = path;
    Singleton<Holder>::instance().prefs.reset();
}

Task<std::shared_ptr<Preferences>> Preferences::getInstance() {
    auto& holder = Singleton<Holder>::instance();
    if (!holder.prefs) {
        if (inMemory()) {
            holder.prefs = std::make_shared<MemoryPreferences>();
        } else {
            holder.prefs = std::make_shared<FilePreferences>(configuredPath().value_or(defaultFilePath()));
        }
    }
    // A copy: returning the member itself would move it out of the holder.
    std::shared_ptr<Preferences> shared = holder.prefs;
    co_return shared;
}

std::optional<std::string> Preferences::getString(const std::string& key) const {
    auto v = get(key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

// A real is refused even when it is whole: 2.0 gives nothing here, because it is written and read
// back as a real.
std::optional<std::int64_t> Preferences::getInt(const std::string& key) const {
    auto v = get(key);
    if (!v || !v->is_number_integer()) return std::nullopt;
    return v->get<std::int64_t>();
}

// Accepts integers too, so a stored 2 reads as 2.0.
std::optional<double> Preferences::getDouble(const std::string& key) const {
    auto v = get(key);
    if (!v || !v->is_number()) return std::nullopt;
    return v->get<double>();
}

std::optional<bool> Preferences::getBool(const std::string& key) const {
    auto v = get(key);
    // Numbers do not count as booleans: a stored 1 gives nothing.
    if (!v || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

}  // namespace toolkit
