#pragma once
// The one table of the hall's opening events: event name -> how its layer is built. The hall
// scene listens to every row; on the event it runs the row's opener and adds what it returns
// at z 0. A row whose layer is not built yet has no opener and logs one line per event.
//
// A new layer joins by giving its row an opener, as a rule openLayer<Layer, Record>: create(),
// then setupView(record).
#include "engine/scene/Node.h"

#include <vector>

struct HallOpening {
    const char* event;
    // Builds the layer from the event's record; nullptr adds nothing.
    eng::Node* (*open)(const void* record);
};

const std::vector<HallOpening>& hallOpenings();

template <typename Layer, typename Record>
eng::Node* openLayer(const void* record) {
    Layer* layer = Layer::create();
    if (layer != nullptr) layer->setupView(static_cast<const Record*>(record));
    return layer;
}
