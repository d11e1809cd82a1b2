#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace eng {

Ref::~Ref() = default;

void Ref::retain() {
    assert(m_refCount > 0 && "retain on a released object");
    ++m_refCount;
}

void Ref::release() {
    assert(m_refCount > 0 && "release on an object without references");
    if (--m_refCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    if (object) m_objects.push_back(object);
}

void AutoreleasePool::drain() {
    if (m_draining) return;
    m_draining = true;
    // Destructors may autorelease more objects (a dying parent's removed children); keep going
    // until the pool is empty.
    while (!m_objects.empty()) {
        std::vector<Ref*> batch;
        batch.swap(m_objects);
        for (Ref* r : batch) r->release();
    }
    m_draining = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace eng
