/*
 * Keeps settings as key/value pairs in memory and saves them as one property list in the writable
 * directory. The typed getters go through find and the typed setters through store, and both read
 * the file on first use. _fileCurrent tells whether memory and disk agree: a changed value or a
 * removed key clears it, and flush writes only while it is clear. A change therefore stays in
 * memory until flush is called.
 */
#include "engine/files/SettingsStore.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"

namespace engine {

namespace {

const char* const kFileName = "settings.plist";

} // namespace

SettingsStore* SettingsStore::getInstance()
{
    static SettingsStore* instance = new SettingsStore();
    return instance;
}

std::string SettingsStore::getFilePath() const
{
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

void SettingsStore::ensureLoaded()
{
    if (_loaded) return;
    // Set before the file is read, so a missing or damaged file is not tried again at every
    // access; only reload clears it.
    _loaded = true;
    _values.clear();
    _fileCurrent = false;
    _filePath = getFilePath();
    FileUtils* files = FileUtils::getInstance();
    // Left by a process killed in the middle of a flush: the file itself is whole either way.
    files->removeStaleTemporaries(_filePath);
    // With no file _fileCurrent stays false, so the first flush creates one even when no value was
    // set.
    if (!files->isFileExist(_filePath)) return;
    // A damaged file is kept as "settings.plist.corrupt" for whoever looks into it, instead of being
    // overwritten by the next flush.
    bool damaged = false;
    _values = files->getValueMapFromSavedFile(_filePath, &damaged);
    if (damaged) {
        log("SettingsStore: starting from defaults");
        // Leaves _fileCurrent false: the next flush writes a new file even if nothing changes
        // until then.
        return;
    }
    _fileCurrent = true;
}

const Value* SettingsStore::find(const std::string& key)
{
    ensureLoaded();
    auto it = _values.find(key);
    // The pointer leads into _values, so it must not be kept past a delete or a reload.
    return it == _values.end() ? nullptr : &it->second;
}

void SettingsStore::store(const std::string& key, Value value)
{
    ensureLoaded();
    auto it = _values.find(key);
    // The kind is compared as well as the value: a new value that compares equal but has another
    // kind is still stored and marks the file as out of date.
    if (it != _values.end() && it->second == value && it->second.getType() == value.getType()) return;
    _values[key] = std::move(value);
    _fileCurrent = false;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue)
{
    const Value* value = find(key);
    // The default stands in for a missing key only; a stored value of another kind goes through
    // asBool.
    return value ? value->asBool() : defaultValue;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue)
{
    const Value* value = find(key);
    return value ? value->asInt() : defaultValue;
}

float SettingsStore::getFloatForKey(const std::string& key, float defaultValue)
{
    const Value* value = find(key);
    return value ? value->asFloat() : defaultValue;
}

double SettingsStore::getDoubleForKey(const std::string& key, double defaultValue)
{
    const Value* value = find(key);
    return value ? value->asDouble() : defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue)
{
    const Value* value = find(key);
    return value ? value->asString() : defaultValue;
}

void SettingsStore::setBoolForKey(const std::string& key, bool value)
{
    store(key, Value(value));
}

void SettingsStore::setIntegerForKey(const std::string& key, int value)
{
    store(key, Value(value));
}

void SettingsStore::setFloatForKey(const std::string& key, float value)
{
    store(key, Value(value));
}

void SettingsStore::setDoubleForKey(const std::string& key, double value)
{
    store(key, Value(value));
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value)
{
    store(key, Value(value));
}

bool SettingsStore::hasKey(const std::string& key)
{
    return find(key) != nullptr;
}

void SettingsStore::deleteValueForKey(const std::string& key)
{
    ensureLoaded();
    if (_values.erase(key) > 0) _fileCurrent = false;
}

bool SettingsStore::flush()
{
    // Loading first sets _filePath and keeps a flush before any other access from writing an empty
    // map over the saved settings.
    ensureLoaded();
    // Nothing new and a sound file on disk: spare the disk a rewrite.
    if (_fileCurrent) return true;
    if (!FileUtils::getInstance()->writeStringToFile(PropertyList::serialize(_values), _filePath)) {
        log("SettingsStore: could not save %s; the values stay in memory", _filePath.c_str());
        // _fileCurrent stays false, so a later flush tries again.
        return false;
    }
    _fileCurrent = true;
    return true;
}

// Drops changes that were not flushed. The file is not read here but at the next access, through
// ensureLoaded.
void SettingsStore::reload()
{
    _loaded = false;
    _values.clear();
    _fileCurrent = false;
}

} // namespace engine
