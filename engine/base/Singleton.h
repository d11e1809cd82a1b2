#pragma once
// One process-wide instance per class, created on the heap at the first instance() call and
// kept until exit. Tests call destroyAllSingletons() so every test starts from a clean state.
#include <functional>
#include <vector>

namespace singleton_detail {
// Destroyers in creation order; destroyed in reverse.
inline std::vector<std::function<void()>>& registry() {
    static std::vector<std::function<void()>> r;
    return r;
}
} // namespace singleton_detail

template <typename T>
class Singleton {
public:
    static T* instance() {
        if (!s_instance) {
            s_instance = new T();
            singleton_detail::registry().push_back([] {
                delete s_instance;
                s_instance = nullptr;
            });
        }
        return s_instance;
    }
    [[nodiscard]] static bool exists() { return s_instance != nullptr; }

private:
    static inline T* s_instance = nullptr;
};

// Test-only: destroys every singleton made through Singleton<T>, newest first.
inline void destroyAllSingletons() {
    auto& r = singleton_detail::registry();
    while (!r.empty()) {
        auto destroy = std::move(r.back());
        r.pop_back();
        destroy();
    }
}
