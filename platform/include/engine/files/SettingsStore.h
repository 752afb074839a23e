#pragma once
// The per-user settings store: typed values under text keys, kept in "settings.plist" in the
// writable folder. The file is read on first use and replaced atomically by flush(); a missing,
// empty or damaged file reads as defaults and is written whole again by the next flush (a damaged one
// is first kept as "settings.plist.corrupt"). The first use also removes the temporary files of
// flushes that a killed process never finished.

#include <string>

#include "engine/base/Value.h"

namespace engine {

class SettingsStore {
public:
    // The one instance, made on first use and never freed.
    static SettingsStore* getInstance();

    // Each get answers the default when the key is absent; a value stored as another kind is
    // converted (a stored "true" text reads as a true bool).
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());

    // Sets change memory only; flush() makes them last.
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);

    // Writes every value to the file (temporary file, fsync, rename); false when that failed,
    // in which case the old file stays as it was and the values stay in memory.
    bool flush();

    // Forgets the values in memory, unflushed ones too; the next use reads the file of the
    // writable folder of that moment (tests point the writable folder elsewhere first).
    void reload();

    // writable folder + "settings.plist".
    std::string getFilePath() const;

private:
    SettingsStore() = default;

    void ensureLoaded();
    void store(const std::string& key, Value value);
    const Value* find(const std::string& key);

    bool _loaded = false;
    // Whether the file on disk holds what memory holds; false also for a missing or damaged file.
    bool _fileCurrent = false;
    std::string _filePath;
    ValueMap _values;
};

} // namespace engine
