#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/task.h"
#include "toolkit/json/json.h"

namespace toolkit {

// The key-value preference store. Values keep their kind (text, integer, real,
// boolean, list of texts) across restarts.
class Preferences {
public:
    virtual ~Preferences() = default;

    // The process-wide store, opened on first use. Shared: a holder keeps the store
    // it was given even after a switch to another store (or a reset) drops it.
    [[nodiscard]] static Task<std::shared_ptr<Preferences>> getInstance();
    // Tests: an empty in-memory store from now on.
    static void useInMemory();
    // Production: an INI file (the file is created on the first write).
    static void useFile(const std::string& path);
    static std::string defaultFilePath();

    virtual std::optional<Json> get(const std::string& key) const = 0;
    virtual std::vector<std::string> keys() const = 0;
    [[nodiscard]] virtual Task<bool> set(const std::string& key, Json value) = 0;
    [[nodiscard]] virtual Task<bool> remove(const std::string& key) = 0;

    std::optional<std::string> getString(const std::string& key) const;
    std::optional<std::int64_t> getInt(const std::string& key) const;
    std::optional<double> getDouble(const std::string& key) const;
    std::optional<bool> getBool(const std::string& key) const;
    bool containsKey(const std::string& key) const { return get(key).has_value(); }

    [[nodiscard]] Task<bool> setString(const std::string& key, std::string value) {
        return set(key, Json(std::move(value)));
    }
    [[nodiscard]] Task<bool> setInt(const std::string& key, std::int64_t value) {
        return set(key, Json(value));
    }
    [[nodiscard]] Task<bool> setDouble(const std::string& key, double value) { return set(key, Json(value)); }
    [[nodiscard]] Task<bool> setBool(const std::string& key, bool value) { return set(key, Json(value)); }
};

}  // namespace toolkit
