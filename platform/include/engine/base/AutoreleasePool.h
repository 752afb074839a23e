#pragma once
// The pool of objects handed over with autorelease; the director drains it at the end of every frame.

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    // Takes over one ownership of the object until the next drain.
    void addObject(Ref* object);
    // Releases every object once, in the order they were added; objects added while draining wait for the next drain.
    void drain();
    // Whether the object waits in the pool.
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> _objects;
};

} // namespace engine
