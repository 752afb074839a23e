#pragma once
// Named broadcasts: observers register for a name and hear every post of it, synchronously.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class NotificationCenter : public Ref {
public:
    using Callback = std::function<void(Ref*)>;

    static NotificationCenter* getInstance();

    // One observer per target and name: a second add for the same pair is ignored (returns false).
    // With a sender, the observer hears only posts whose object is that sender; without, every post.
    // Neither target nor sender is retained: the target removes itself before it dies.
    bool addObserver(const void* target, const Callback& callback, const std::string& name, Ref* sender = nullptr);
    void removeObserver(const void* target, const std::string& name);
    // Returns how many observers the target had.
    int removeAllObservers(const void* target);
    bool hasObserver(const void* target, const std::string& name) const;

    // Calls the observers of the name in the order they were added, with the object (may be null).
    // Observers added during a post hear from the next one; observers removed during it are not called.
    void postNotification(const std::string& name);
    void postNotification(const std::string& name, Ref* object);

private:
    struct Observer;

    NotificationCenter() = default;

    std::vector<std::shared_ptr<Observer>> _observers;
};

} // namespace engine
