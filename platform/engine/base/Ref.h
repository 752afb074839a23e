#pragma once
// Reference counting shared by every engine object: retain, release, autorelease.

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

} // namespace engine
