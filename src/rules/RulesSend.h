#pragma once
// Small helpers shared by the hall-rules sources: the senders every handler answers through and
// the row lookup that never inserts (ids come from requests and saves).
#include "core/ClientLogic.h"
#include "core/T2LProtocol.h"

namespace rules {

inline void send(void* msg) { Singleton<ClientLogic>::instance()->pass2Engine(msg); }

inline void sendTime(int id, int value = 0) {
    TimeRequest req{.id = id, .value = value};
    Singleton<ClientLogic>::instance()->pass2Time(&req);
}

// A row or entry of a keyed map, or an empty one when the id has none; the map never grows.
template <class Map, class Key>
typename Map::mapped_type rowOf(const Map& map, const Key& id) {
    const auto it = map.find(id);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

} // namespace rules
