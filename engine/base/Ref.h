#pragma once
// Reference counting for every engine object that lives in the node tree or is shared by it.
//
// Ownership rules:
// - A new object starts with one reference, owned by whoever called `new`.
// - The create pattern hands that reference to the autorelease pool (finishCreate), so a created
//   object lives until the end of the frame unless someone retains it (addChild does).
// - The pool is drained once at the end of every frame, after every callback of the frame returned.
//   Removing a node from its parent hands the parent's reference to the pool too, so a node that
//   removes itself inside one of its own callbacks stays alive until the frame ends.
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Nodes, actions and listeners come and go by the thousand: their memory comes from the
    // block pool (engine/base/BlockPool.h).
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p, std::size_t size) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;  // a constructor threw

    void retain();
    // Drops one reference; the object is deleted when none is left.
    void release();
    // Hands one reference to the current autorelease pool (released when the pool drains).
    Ref* autorelease();
    [[nodiscard]] unsigned getReferenceCount() const { return m_refCount; }

protected:
    Ref() = default;

private:
    unsigned m_refCount = 1;
};

// The pool drained at the end of each frame. Objects may be added more than once; each add is
// one reference released at the drain.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void add(Ref* object);
    // Releases everything added so far; objects added by destructors during the drain are
    // released by the same call.
    void drain();
    [[nodiscard]] bool contains(const Ref* object) const;
    [[nodiscard]] std::size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
    bool m_draining = false;
};

// Ends the create pattern: on success the object goes to the pool and is returned; on failure it
// is deleted and nullptr is returned.
//   auto* s = new (std::nothrow) Sprite(); return finishCreate(s, s && s->initWithFile(f));
template <typename T>
T* finishCreate(T* object, bool ok) {
    if (!object) return nullptr;
    if (!ok) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// A strong reference: retains on copy/assignment, releases on destruction.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : m_ptr(p) { if (m_ptr) m_ptr->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.m_ptr) {}
    RefPtr(RefPtr&& o) noexcept : m_ptr(std::exchange(o.m_ptr, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { if (m_ptr) m_ptr->release(); }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(m_ptr, o.m_ptr);
        return *this;
    }
    void reset(T* p = nullptr) { *this = RefPtr(p); }
    [[nodiscard]] T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    bool operator==(const RefPtr& o) const { return m_ptr == o.m_ptr; }
    bool operator==(const T* p) const { return m_ptr == p; }

private:
    T* m_ptr = nullptr;
};

} // namespace eng
