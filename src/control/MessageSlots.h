#pragma once
// Every message record starts with its int32 id; the managers keep one slot (a member function)
// per id and call it with the record.
#include <array>
#include <cstdint>
#include <cstring>

// The id at the head of a record, read by copy since the record may be of any type.
[[nodiscard]] inline std::int32_t messageId(const void* msg) {
    std::int32_t id = 0;
    std::memcpy(&id, msg, sizeof id);
    return id;
}

// Calls the slot of msg's id on owner. A null msg, an id outside the table or an empty slot is
// dropped.
template <class Owner, std::size_t N>
void callSlot(Owner& owner, const std::array<void (Owner::*)(void*), N>& slots, void* msg) {
    if (!msg) return;
    const std::int32_t id = messageId(msg);
    if (id < 0 || static_cast<std::size_t>(id) >= N) return;
    if (const auto slot = slots[static_cast<std::size_t>(id)]) (owner.*slot)(msg);
}
