#pragma once
// Spreads a long load over frames: a deriving class queues its own member functions as steps,
// then calls load() once a frame; when load() reports -1 it finishes through onLoadFinish().
#include <cassert>
#include <type_traits>
#include <vector>

class Load {
public:
    Load() = default;
    // Virtual only so that the warning set stays clean; nothing deletes through a Load*.
    virtual ~Load() = default;
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

    // Runs the step at the cursor and returns the number of steps done, this one included
    // (1 after the first, the count after the last); -1 when the list is empty or exhausted.
    int load();

    // Base finishing: cursor back to 0 and the list emptied. Deriving classes call this first.
    virtual void onLoadFinish();

    [[nodiscard]] int stepCount() const { return static_cast<int>(m_steps.size()); }
    [[nodiscard]] int cursor() const { return m_cursor; }

protected:
    using Step = void (Load::*)();

    // Appends one step of the deriving class D (D must derive from Load, non-virtually).
    template <typename D>
    void addStep(void (D::*step)()) {
        static_assert(std::is_base_of_v<Load, D>, "a load step must belong to a Load");
        assert(step != nullptr && "a load step must not be null");
        m_steps.push_back(static_cast<Step>(step));
    }

    std::vector<Step> m_steps;  // in the order they run
    int m_cursor = 0;           // steps already started
};
