/*
 * Delivers named notifications synchronously to registered callbacks, in the order they were
 * added. Entries are shared between the live list and the snapshot a post walks, so a removal made
 * inside a callback also reaches the posts still running.
 */
#include "engine/events/NotificationCenter.h"

#include <algorithm>

namespace engine {

struct NotificationCenter::Observer {
    const void* target;
    Callback callback;
    std::string name;
    Ref* sender;
    // Set before the entry leaves the list, so a post that still holds it in its snapshot skips
    // it.
    bool removed = false;
};

NotificationCenter* NotificationCenter::getInstance()
{
    // Lives for the process: observers may remove themselves from static destructors.
    static NotificationCenter* instance = new NotificationCenter();
    return instance;
}

// A target has one entry per name. The sender is not part of that check, so a second entry for
// another sender is refused too.
bool NotificationCenter::addObserver(const void* target, const Callback& callback, const std::string& name, Ref* sender)
{
    if (hasObserver(target, name)) return false;
    _observers.push_back(std::make_shared<Observer>(Observer{target, callback, name, sender}));
    return true;
}

void NotificationCenter::removeObserver(const void* target, const std::string& name)
{
    for (auto it = _observers.begin(); it != _observers.end(); ++it) {
        if ((*it)->target == target && (*it)->name == name) {
            (*it)->removed = true;
            // One erase is enough, as addObserver admits no duplicates; the iterator is invalid
            // afterwards.
            _observers.erase(it);
            return;
        }
    }
}

int NotificationCenter::removeAllObservers(const void* target)
{
    int removed = 0;
    for (auto& observer : _observers) {
        if (observer->target != target) continue;
        observer->removed = true;
        ++removed;
    }
    _observers.erase(std::remove_if(_observers.begin(), _observers.end(),
                                    [](const std::shared_ptr<Observer>& o) { return o->removed; }),
                     _observers.end());
    return removed;
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const
{
    return std::any_of(_observers.begin(), _observers.end(),
                       [&](const std::shared_ptr<Observer>& o) { return o->target == target && o->name == name; });
}

void NotificationCenter::postNotification(const std::string& name)
{
    postNotification(name, nullptr);
}

void NotificationCenter::postNotification(const std::string& name, Ref* object)
{
    // A copy, so callbacks may add and remove observers; the shared entries carry the removals over.
    const std::vector<std::shared_ptr<Observer>> snapshot = _observers;
    for (const auto& observer : snapshot) {
        if (observer->removed || observer->name != name) continue;
        // An entry without a sender hears every post of its name; one with a sender hears just
        // posts of that object, so not those posted with null.
        if (observer->sender && observer->sender != object) continue;
        if (observer->callback) observer->callback(object);
    }
}

} // namespace engine
