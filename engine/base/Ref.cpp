#include "engine/base/Ref.h"

#include "engine/base/BlockPool.h"

#include <algorithm>
#include <cassert>

namespace eng {

void* Ref::operator new(std::size_t size) {
    if (void* p = BlockPool::take(size)) return p;
    throw std::bad_alloc();
}

void* Ref::operator new(std::size_t size, const std::nothrow_t&) noexcept { return BlockPool::take(size); }

void Ref::operator delete(void* p, std::size_t size) noexcept { BlockPool::give(p, size); }

void Ref::operator delete(void* p, const std::nothrow_t&) noexcept {
    const std::size_t size = BlockPool::blockSize(p);
    if (size != 0) {
        BlockPool::give(p, size);
    } else {
        ::operator delete(p);
    }
}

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
    std::vector<Ref*> batch;
    while (!m_objects.empty()) {
        batch.clear();
        batch.swap(m_objects);
        for (Ref* r : batch) r->release();
    }
    // The next frame starts with the larger storage: a frame that drops thousands of nodes
    // does not grow the list again from nothing.
    if (batch.capacity() > m_objects.capacity()) {
        batch.clear();
        m_objects.swap(batch);
    }
    m_draining = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace eng
