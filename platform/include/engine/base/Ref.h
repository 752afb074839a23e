#pragma once
// Reference counting shared by every engine object: retain, release, autorelease.

#include <functional>
#include <utility>

namespace engine {

class Ref {
public:
    // Adds one owner.
    void retain();
    // Drops one owner; the object is deleted when none is left.
    void release();
    // Hands one ownership to the autorelease pool, which releases it at the end of the frame.
    Ref* autorelease();
    // Current number of owners (a new object starts at 1).
    unsigned int getReferenceCount() const { return _referenceCount; }

    virtual ~Ref();

protected:
    Ref();

private:
    unsigned int _referenceCount = 1;
};

// Releases a pointer held by a member and nulls it.
template <class T>
inline void safeRelease(T*& p)
{
    if (p) {
        p->release();
        p = nullptr;
    }
}

// Retains the new value before releasing the old one, so assigning an object to itself is safe.
template <class T>
inline void safeAssign(T*& member, T* value)
{
    if (value) value->retain();
    if (member) member->release();
    member = value;
}

// Two-phase creation in one line: `fresh` (made with new inside the class's own create, where its constructor
// is reachable) runs `init` (a member function pointer or a callable taking T&) with the arguments; it is
// autoreleased when init answers true, else released and null is answered. A member pointer names one
// overload and carries no default arguments: pass them, or use a lambda for an overloaded init.
//     return engine::createWith(new Sprite(), &Sprite::initWithSpriteFrame, frame);
template <class T, class Init, class... Args>
T* createWith(T* fresh, Init&& init, Args&&... args)
{
    if (std::invoke(std::forward<Init>(init), *fresh, std::forward<Args>(args)...)) {
        fresh->autorelease();
        return fresh;
    }
    fresh->release();
    return nullptr;
}

// The common case, init(args...):
//     return engine::create(new LFLayer());
template <class T, class... Args>
T* create(T* fresh, Args&&... args)
{
    return createWith(fresh, [&](T& object) { return object.init(std::forward<Args>(args)...); });
}

// One-phase creation, for a class whose constructor does all the work: hands the new object to the pool.
//     return engine::autoreleased(new BoneData(name));
template <class T>
T* autoreleased(T* fresh)
{
    fresh->autorelease();
    return fresh;
}

} // namespace engine
