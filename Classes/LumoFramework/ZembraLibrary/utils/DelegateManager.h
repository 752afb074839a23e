#pragma once
// A registry of listeners of one interface T, keyed by the listener's address and called in
// ascending address order. It does not own its listeners. GL thread only.

#include <cstdint>
#include <map>
#include <vector>

template <class T>
class DelegateManager {
public:
    // Stores the listener unless it is stored already.
    void addDelegate(T* listener)
    {
        if (listener) m_delegates.emplace(keyOf(listener), listener);
    }

    void removeDelegate(T* listener) { m_delegates.erase(keyOf(listener)); }

    // addDelegate for each listener, in list order.
    void addDelegates(const std::vector<T*>& listeners)
    {
        for (T* listener : listeners) addDelegate(listener);
    }

    void clearDelegates() { m_delegates.clear(); }

    // A copy of the stored listeners in call order; the registry is unchanged.
    std::vector<T*> getStoredDelegates() const
    {
        std::vector<T*> listeners;
        listeners.reserve(m_delegates.size());
        for (const auto& entry : m_delegates) listeners.push_back(entry.second);
        return listeners;
    }

    // Calls member on every stored listener with copies of the arguments. The walk goes over a
    // snapshot, so listeners may join or leave from inside a call: one that left before its turn is
    // skipped, one that joined is heard from the next dispatch on.
    template <class Member, class... Args>
    void dispatchDelegateEvent(Member member, Args... args)
    {
        const std::vector<T*> snapshot = getStoredDelegates();
        for (T* listener : snapshot) {
            auto it = m_delegates.find(keyOf(listener));
            if (it == m_delegates.end() || it->second != listener) continue;
            (listener->*member)(args...);
        }
    }

private:
    // The whole address as a signed number: a 32-bit key would let two 64-bit addresses collide
    // and drop a listener. Signed, so addresses with the top bit set come first.
    static intptr_t keyOf(const T* listener) { return reinterpret_cast<intptr_t>(listener); }

    std::map<intptr_t, T*> m_delegates;
};
