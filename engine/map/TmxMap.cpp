/*
 * Turns TMX text into a TmxMap. TmxMap::open reads the file, takes its folder for relative paths,
 * calls parse and shares the result through a cache keyed by file name. parse checks the root
 * element, then fills sizes, properties and tilesets before the layers, because object groups look
 * up tile sizes in the tilesets. readLayers walks the tree, passes opacity, visibility and offset
 * down through groups, and records each layer it keeps in one draw order. A tileset or tile layer
 * that cannot be read is logged and left out, while the rest of the map still loads. The lookups
 * at the end work on the finished map.
 */
#include "engine/map/TmxMap.h"

#include "engine/base/Log.h"
#include "engine/base/Numeric.h"
#include "engine/io/FileUtils.h"
#include "engine/map/TmxData.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>

namespace eng {
namespace {
using tinyxml2::XMLElement;

// Tiled keeps flip flags in the top bits of a gid.
constexpr std::uint32_t kGidMask = 0x0FFFFFFFu;

// A missing attribute comes back as an empty string, so callers cannot tell it from one written
// empty. The null test is needed because a std::string cannot be built from a null pointer.
std::string attr(const XMLElement* e, const char* name) {
    const char* v = e->Attribute(name);
    return v ? std::string(v) : std::string();
}

// def stands in for a missing attribute. One that is present but holds no number gives 0, as
// strtof does.
float attrFloat(const XMLElement* e, const char* name, float def = 0.f) {
    const char* v = e->Attribute(name);
    return v ? std::strtof(v, nullptr) : def;
}

// The "value" attribute wins. Without it the element's text is used, which is where Tiled puts
// strings of several lines. A property with no type, or a type not tested here, stays a string.
// Text that is no number gives 0 for the numeric types.
Value propertyValue(const XMLElement* p) {
    const char* raw = p->Attribute("value");
    std::string text = raw ? raw : (p->GetText() ? p->GetText() : "");
    std::string type = attr(p, "type");
    if (type == "int" || type == "object") return Value(static_cast<std::int64_t>(std::strtoll(text.c_str(), nullptr, 10)));
    if (type == "float") return Value(std::strtod(text.c_str(), nullptr));
    if (type == "bool") return Value(text == "true" || text == "1");
    return Value(std::move(text));
}

// Adds to out without clearing it. When a name occurs twice the later property replaces the
// earlier one.
void readProperties(const XMLElement* owner, ValueMap& out) {
    const XMLElement* props = owner->FirstChildElement("properties");
    if (!props) return;
    for (const XMLElement* p = props->FirstChildElement("property"); p; p = p->NextSiblingElement("property")) {
        out[attr(p, "name")] = propertyValue(p);
    }
}

std::string joinPath(const std::string& dir, const std::string& file) {
    if (dir.empty() || (!file.empty() && file[0] == '/')) return file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

// "ff00ff" or "#ff00ff"; nullopt for anything else (Tiled then keys nothing either).
std::optional<Color3B> colourKey(const XMLElement* img) {
    // Worked example: "#ff8000" loses its hash and gathers to 0xff8000, four bits per digit. The
    // shifts and the cuts to eight bits then give 255, 128 and 0.
    std::string text = attr(img, "trans");
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    if (text.size() != 6) return std::nullopt;
    std::uint32_t v = 0;
    for (char ch : text) {
        // isdigit is undefined for negative values, which a plain char can hold for a non-ASCII
        // byte, hence the cast.
        const int digit = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
                          : (ch >= 'a' && ch <= 'f')                  ? ch - 'a' + 10
                          : (ch >= 'A' && ch <= 'F')                  ? ch - 'A' + 10
                                                                      : -1;
        if (digit < 0) return std::nullopt;
        v = v << 4 | static_cast<std::uint32_t>(digit);
    }
    return Color3B{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

TmxImage readImage(const XMLElement* img) {
    return {attr(img, "source"), {attrFloat(img, "width"), attrFloat(img, "height")}, colourKey(img)};
}

// Fills everything but firstGid. ts is either the map's own tileset element or the root of an
// external file, and the first gid stands in the map in both cases.
void readTilesetBody(const XMLElement* ts, TmxTileset& out) {
    out.name = attr(ts, "name");
    out.tileSize = {attrFloat(ts, "tilewidth"), attrFloat(ts, "tileheight")};
    // Negative numbers become 0, so the column count below and tileRect work with margins and
    // spacings of at least 0.
    out.spacing = std::max(0, ts->IntAttribute("spacing", 0));
    out.margin = std::max(0, ts->IntAttribute("margin", 0));
    out.tileCount = std::max(0, ts->IntAttribute("tilecount", 0));
    out.columns = std::max(0, ts->IntAttribute("columns", 0));
    if (const XMLElement* img = ts->FirstChildElement("image")) {
        const TmxImage sheet = readImage(img);
        out.imageSource = sheet.source;
        out.imageSize = sheet.size;
        out.transparent = sheet.transparent;
    } else {
        // An image collection: each tile brings its own picture.
        for (const XMLElement* t = ts->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile"))
            if (const XMLElement* pic = t->FirstChildElement("image"); pic && t->IntAttribute("id", -1) >= 0)
                out.tileImages[t->IntAttribute("id")] = readImage(pic);
    }
    // A collection is left at 0 columns because it has no grid. The test on the tile width, with
    // spacing already at least 0, also keeps the divisor below above zero.
    if (out.columns == 0 && out.tileSize.width > 0.f && out.tileImages.empty()) {
        // Older files leave the columns out: as many as fit the image.
        // Clamped before the conversion: a huge image or a tiny tile must not overflow the int.
        out.columns = clampedInt((out.imageSize.width - 2.f * out.margin + out.spacing) /
                                     (out.tileSize.width + out.spacing),
                                 0, std::numeric_limits<int>::max(), 0);
    }
}

// The biggest layer we read: a bad file cannot make us allocate without bound.
constexpr long long kMaxCells = 1ll << 22;

// What a layer inherits from the groups around it. The defaults are the state at the map's root:
// opaque, shown and not shifted.
struct LayerState {
    float opacity = 1.f;
    bool visible = true;
    Vec2 offset;
};

// Opacities multiply, so 0.5 inside a group of 0.5 gives 0.25. Offsets add up, and a child of a
// hidden parent stays hidden whatever its own attribute says. The layer's opacity is clamped
// first, so a value above 1 cannot undo the fading of its group.
LayerState childState(const XMLElement* e, const LayerState& parent) {
    LayerState s;
    s.opacity = parent.opacity * std::clamp(attrFloat(e, "opacity", 1.f), 0.f, 1.f);
    s.visible = parent.visible && e->IntAttribute("visible", 1) != 0;
    s.offset = parent.offset + Vec2{attrFloat(e, "offsetx"), attrFloat(e, "offsety")};
    return s;
}

// The gids of one <data> or <chunk> element of count cells.
std::string readCells(const XMLElement* e, const std::string& encoding, const std::string& compression,
                      std::size_t count, std::vector<std::uint32_t>& out) {
    if (encoding.empty()) {
        // The XML form: one <tile gid="..."/> per cell.
        out.clear();
        for (const XMLElement* t = e->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
            // Tested before the push, so out cannot grow past count however many tiles the element
            // lists.
            if (out.size() == count) return "more tiles than the layer holds";
            // The conversion is unsigned because a flip flag can set the top bit: 2147483649 is
            // gid 1 with kFlipX. A tile without a gid gives 0, an empty cell.
            out.push_back(static_cast<std::uint32_t>(std::strtoul(attr(t, "gid").c_str(), nullptr, 10)));
        }
        if (out.size() != count) return "the data holds " + std::to_string(out.size()) + " tiles, not " + std::to_string(count);
        return {};
    }
    return tmx::decodeGids(e->GetText() ? e->GetText() : "", encoding, compression, count, out);
}

// False (and a log line naming the layer) on bad data.
bool readTileLayer(const XMLElement* e, const LayerState& state, TmxTileLayer& out) {
    out.name = attr(e, "name");
    out.opacity = state.opacity;
    out.visible = state.visible;
    out.offset = state.offset;
    readProperties(e, out.properties);
    out.width = e->IntAttribute("width", 0);
    out.height = e->IntAttribute("height", 0);
    const XMLElement* data = e->FirstChildElement("data");
    // Width and height keep the values of the file while gids stays empty. gidAt allows for that.
    if (!data) return true;  // an empty layer
    const std::string encoding = attr(data, "encoding"), compression = attr(data, "compression");
    // Logs the reason and returns false, so an error path can be a single return statement.
    auto fail = [&](const std::string& why) {
        logWarning("TmxMap: layer %s: %s", out.name.c_str(), why.c_str());
        return false;
    };
    const XMLElement* chunk = data->FirstChildElement("chunk");
    if (!chunk) {
        // The product is taken in long long, as 65536 by 65536 would not fit an int. A layer of
        // 2048 by 2048 is exactly the limit and still passes. The signs are tested before the
        // sizes are cast to size_t.
        if (out.width < 0 || out.height < 0 || static_cast<long long>(out.width) * out.height > kMaxCells)
            return fail("bad layer size");
        std::string err = readCells(data, encoding, compression, static_cast<std::size_t>(out.width) * out.height, out.gids);
        return err.empty() ? true : fail(err);
    }
    // An infinite map: chunks anywhere; the layer covers their bounds.
    struct Chunk {
        int x, y, w, h;
        std::vector<std::uint32_t> gids;
    };
    std::vector<Chunk> chunks;
    long long cells = 0;
    for (; chunk; chunk = chunk->NextSiblingElement("chunk")) {
        Chunk c{chunk->IntAttribute("x"), chunk->IntAttribute("y"), chunk->IntAttribute("width"),
                chunk->IntAttribute("height"), {}};
        // cells adds up over all chunks, so many small ones meet the same limit as a single large
        // one. The check stands before readCells so that an oversized chunk is refused before its
        // data is decoded.
        if (c.w <= 0 || c.h <= 0 || (cells += static_cast<long long>(c.w) * c.h) > kMaxCells)
            return fail("bad chunk size");
        std::string err = readCells(chunk, encoding, compression, static_cast<std::size_t>(c.w) * c.h, c.gids);
        if (!err.empty()) return fail(err);
        chunks.push_back(std::move(c));
    }
    // There is at least one chunk here: the loop ran once or more, and each pass either stored a
    // chunk or returned. x1 and y1 are exclusive edges and grow in the loop below.
    int x0 = chunks[0].x, y0 = chunks[0].y, x1 = x0, y1 = y0;
    for (const Chunk& c : chunks) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x + c.w);
        y1 = std::max(y1, c.y + c.h);
    }
    // The bounding box needs its own limit, since a few distant chunks can span a huge one. Two 16
    // by 16 chunks at x 0 and x 1000000 hold 512 cells, but their box has 16000256.
    if (static_cast<long long>(x1 - x0) * (y1 - y0) > kMaxCells) return fail("chunks too far apart");
    out.x = x0;
    out.y = y0;
    out.width = x1 - x0;
    out.height = y1 - y0;
    // Cells that no chunk covers keep gid 0, no tile.
    out.gids.assign(static_cast<std::size_t>(out.width) * out.height, 0u);
    // Copies each chunk to its place in the box. With chunks of width 16 at x -16 and x 0, x0 is
    // -16 and the layer is 32 wide, so the second chunk starts at column 16. Where chunks overlap,
    // the later one wins.
    for (const Chunk& c : chunks)
        for (int r = 0; r < c.h; ++r)
            for (int k = 0; k < c.w; ++k)
                out.gids[static_cast<std::size_t>(c.y - y0 + r) * out.width + (c.x - x0 + k)] =
                    c.gids[static_cast<std::size_t>(r) * c.w + k];
    return true;
}

// False means that an external tileset could not be read, and parse then leaves the set out. A
// source attribute is what marks a tileset as external.
bool readTileset(const XMLElement* ts, const std::string& dir, TmxTileset& out) {
    // Read before the branch, since an external set has its first gid in the map's element too.
    out.firstGid = ts->IntAttribute("firstgid", 1);
    std::string source = attr(ts, "source");
    if (source.empty()) {
        readTilesetBody(ts, out);
        return true;
    }
    // External tileset (.tsx): its image path is relative to the .tsx, which we keep as written
    // when the .tsx sits beside the map, the usual case.
    std::string path = joinPath(dir, source);
    std::string text = FileUtils::getInstance().getStringFromFile(path);
    tinyxml2::XMLDocument doc;
    if (text.empty() || doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) {
        logWarning("TmxMap: cannot read tileset %s", path.c_str());
        return false;
    }
    readTilesetBody(doc.RootElement(), out);
    return true;
}

// Flips y from the file's downward axis to the engine's upward one. On a map 320 pixels high, a
// rectangle with y 32 and height 16 gets 320 - 32 - 16 = 272, while a tile object with y 32 gets
// 288 whatever its height.
ValueMap readObject(const XMLElement* o, float mapHeight) {
    ValueMap m;
    readProperties(o, m);  // fixed keys below win over a custom property of the same name
    float x = attrFloat(o, "x"), y = attrFloat(o, "y");
    float w = attrFloat(o, "width"), h = attrFloat(o, "height");
    // The flags are masked off, so the "gid" stored here is the plain id. readObjectGroup reads
    // the attribute again to keep them for drawing.
    auto gid = static_cast<std::uint32_t>(std::strtoul(attr(o, "gid").c_str(), nullptr, 10)) & kGidMask;
    std::string type = attr(o, "type");
    if (type.empty()) type = attr(o, "class");  // Tiled 1.9 renamed the attribute
    m["id"] = Value(o->IntAttribute("id", 0));
    m["name"] = Value(attr(o, "name"));
    m["type"] = Value(type);
    m["x"] = Value(static_cast<double>(x));
    // A tile object's y is its bottom edge already; any other object's y is its top edge.
    m["y"] = Value(static_cast<double>(gid != 0 ? mapHeight - y : mapHeight - y - h));
    m["width"] = Value(static_cast<double>(w));
    m["height"] = Value(static_cast<double>(h));
    m["gid"] = Value(static_cast<std::int64_t>(gid));
    m["rotation"] = Value(static_cast<double>(attrFloat(o, "rotation")));
    m["visible"] = Value(o->IntAttribute("visible", 1) != 0);
    return m;
}

// Where the map's content goes while the layers are read.
struct Reading {
    // The map being filled. Its tilesets are complete by now, and tileSizeOf searches them. The
    // references below point into the same map, so a Reading must not outlive it.
    const TmxMap& map;
    float mapHeight = 0.f;
    std::vector<TmxTileLayer>& layers;
    std::vector<TmxImageLayer>& images;
    std::vector<TmxObjectGroup>& groups;
    std::vector<TmxMap::LayerRef>& order;
};

// The size a tile is drawn at when its object gives none: its own picture's.
Size tileSizeOf(const TmxMap& map, std::uint32_t gid) {
    const TmxTileset* set = map.tilesetForGid(gid);
    if (!set) return {};
    // The id within the set is the distance from its first gid: gid 105 in a set starting at 100
    // is tile 5. A sheet has no picture per tile, so it falls through to the common tile size.
    if (const TmxImage* img = set->tileImage(static_cast<int>((gid & kGidMask) - set->firstGid))) return img->size;
    return set->tileSize;
}

// Every object goes into objects, hidden ones too. Visible objects with a gid are also collected
// as tile objects, which are sorted before they are stored.
void readObjectGroup(const XMLElement* e, const LayerState& state, Reading& r) {
    TmxObjectGroup g;
    g.name = attr(e, "name");
    g.opacity = state.opacity;
    g.visible = state.visible;
    g.offset = state.offset;
    readProperties(e, g.properties);
    std::vector<std::pair<float, TmxTileObject>> tiles;  // with the file's y, the draw order's key
    for (const XMLElement* o = e->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
        g.objects.emplace_back(readObject(o, r.mapHeight));
        const auto gid = static_cast<std::uint32_t>(std::strtoul(attr(o, "gid").c_str(), nullptr, 10));
        if ((gid & kGidMask) == 0 || o->IntAttribute("visible", 1) == 0) continue;
        Size size{attrFloat(o, "width"), attrFloat(o, "height")};
        // If either side is missing or not positive, both are replaced, so a lone width in the
        // file is dropped.
        if (size.width <= 0.f || size.height <= 0.f) size = tileSizeOf(r.map, gid);
        const float y = attrFloat(o, "y");
        tiles.push_back({y, TmxTileObject{gid, Rect{attrFloat(o, "x"), r.mapHeight - y, size.width, size.height},
                                          attrFloat(o, "rotation")}});
    }
    // The key is the file's y, which grows downward, so an object at y 32 is drawn before one at y
    // 64 and the lower one covers it. The sort is stable to keep file order among objects with
    // equal y.
    if (attr(e, "draworder") != "index")
        std::stable_sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& t : tiles) g.tileObjects.push_back(t.second);
    // The size before the push is the index the new group is about to get, so this line must come
    // first. The other layer kinds do the same.
    r.order.push_back({TmxMap::LayerRef::Kind::Objects, r.groups.size()});
    r.groups.push_back(std::move(g));
}

// Visits the children in document order whatever their kind, which is what makes the draw order
// match the file. Elements with other names, such as tilesets and properties, are passed over.
void readLayers(const XMLElement* parent, Reading& r, const LayerState& state) {
    for (const XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::strcmp(e->Name(), "layer") == 0) {
            TmxTileLayer layer;
            // A layer that fails gets neither an order entry nor a place in layers, so the indexes
            // stay matched.
            if (readTileLayer(e, childState(e, state), layer)) {
                r.order.push_back({TmxMap::LayerRef::Kind::Tiles, r.layers.size()});
                r.layers.push_back(std::move(layer));
            }
        } else if (std::strcmp(e->Name(), "group") == 0) {
            // Group layers only nest; their content counts as the map's, with their look applied.
            readLayers(e, r, childState(e, state));
        } else if (std::strcmp(e->Name(), "objectgroup") == 0) {
            readObjectGroup(e, childState(e, state), r);
        } else if (std::strcmp(e->Name(), "imagelayer") == 0) {
            const LayerState s = childState(e, state);
            TmxImageLayer layer;
            layer.name = attr(e, "name");
            layer.opacity = s.opacity;
            layer.visible = s.visible;
            layer.offset = s.offset;
            readProperties(e, layer.properties);
            if (const XMLElement* img = e->FirstChildElement("image")) layer.image = readImage(img);
            r.order.push_back({TmxMap::LayerRef::Kind::Image, r.images.size()});
            r.images.push_back(std::move(layer));
        }
    }
}

// Created on first use. It holds const maps because all openers of a name share one object.
std::map<std::string, std::shared_ptr<const TmxMap>>& cache() {
    static std::map<std::string, std::shared_ptr<const TmxMap>> c;
    return c;
}
} // namespace

// The pointer leads into objects and lasts as long as that vector is left unchanged.
const ValueMap* TmxObjectGroup::objectNamed(const std::string& objectName) const {
    for (const Value& v : objects) {
        if (v["name"].asString() == objectName) return &v.asValueMap();
    }
    return nullptr;
}

std::unique_ptr<TmxMap> TmxMap::parse(const std::string& xml, const std::string& dir) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) {
        logWarning("TmxMap: malformed XML: %s", doc.ErrorStr());
        return nullptr;
    }
    const XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "map") != 0) {
        logWarning("TmxMap: no <map> element");
        return nullptr;
    }
    std::string orientation = attr(root, "orientation");
    // A map that names no orientation is taken as orthogonal.
    if (!orientation.empty() && orientation != "orthogonal") {
        logWarning("TmxMap: unsupported orientation %s", orientation.c_str());
        return nullptr;
    }
    auto map = std::make_unique<TmxMap>();
    map->m_mapSize = {attrFloat(root, "width"), attrFloat(root, "height")};
    map->m_tileSize = {attrFloat(root, "tilewidth"), attrFloat(root, "tileheight")};
    if (map->m_mapSize.width < 0 || map->m_mapSize.height < 0 || map->m_tileSize.width < 0 || map->m_tileSize.height < 0) {
        logWarning("TmxMap: negative map or tile size");
        return nullptr;
    }
    readProperties(root, map->m_properties);
    for (const XMLElement* ts = root->FirstChildElement("tileset"); ts; ts = ts->NextSiblingElement("tileset")) {
        TmxTileset t;
        if (readTileset(ts, dir, t)) map->m_tilesets.push_back(std::move(t));
    }
    map->m_infinite = root->IntAttribute("infinite", 0) != 0;
    // heightInPixels needs the map and tile sizes set above, since the y flip of every object
    // depends on it.
    Reading reading{*map, map->heightInPixels(), map->m_layers, map->m_imageLayers, map->m_groups, map->m_drawOrder};
    readLayers(root, reading, LayerState{});
    return map;
}

std::shared_ptr<const TmxMap> TmxMap::open(const std::string& file) {
    auto& c = cache();
    // The key is the name as given, so two spellings of one path are loaded separately.
    if (auto it = c.find(file); it != c.end()) return it->second;
    FileUtils::Bytes bytes;
    if (!FileUtils::getInstance().readFile(file, bytes)) {
        logWarning("TmxMap: missing map %s", file.c_str());
        return nullptr;
    }
    std::string dir;
    // For "maps/a.tmx" this gives "maps". A name without a slash leaves dir empty, and joinPath
    // then returns the tileset's source unchanged.
    if (auto slash = file.find_last_of('/'); slash != std::string::npos) dir = file.substr(0, slash);
    std::shared_ptr<const TmxMap> map = parse(std::string(bytes.begin(), bytes.end()), dir);
    if (!map) {
        logWarning("TmxMap: cannot load %s", file.c_str());
        return nullptr;
    }
    // Reached by good maps alone. A missing or bad file is not remembered, so the next open tries
    // it again.
    c[file] = map;
    return map;
}

// Drops the cache's share of each map. Maps still held elsewhere live on, and the next open reads
// the file anew.
void TmxMap::clearCache() { cache().clear(); }

const TmxTileset* TmxMap::tilesetWithFirstGid(int gid) const {
    for (const TmxTileset& t : m_tilesets) {
        if (t.firstGid == gid) return &t;
    }
    return nullptr;
}

// With sets starting at 1 and 101, gid 100 belongs to the first and gid 150 to the second. The
// order of the sets does not matter, and tileCount is not consulted. firstGid must be above 0
// before the cast, as a negative one would turn into a huge unsigned number.
const TmxTileset* TmxMap::tilesetForGid(std::uint32_t gid) const {
    gid &= TmxTileLayer::kGidMask;
    if (gid == 0) return nullptr;
    const TmxTileset* best = nullptr;
    for (const TmxTileset& t : m_tilesets)
        if (t.firstGid > 0 && static_cast<std::uint32_t>(t.firstGid) <= gid && (!best || t.firstGid > best->firstGid))
            best = &t;
    return best;
}

// If several layers share the name, the first in file order is returned.
const TmxTileLayer* TmxMap::tileLayer(const std::string& name) const {
    for (const TmxTileLayer& l : m_layers)
        if (l.name == name) return &l;
    return nullptr;
}

// With margin 1, spacing 2, tiles of 32 by 32 and 8 columns, id 10 is column 2, row 1, so its
// corner is at 1 + 2 * 34 = 69 and 1 + 34 = 35. The collection is asked first because its columns
// may be 0. For a sheet, 0 columns gives an empty rectangle and avoids dividing by zero.
Rect TmxTileset::tileRect(int localId) const {
    if (const TmxImage* img = tileImage(localId)) return {0.f, 0.f, img->size.width, img->size.height};
    if (localId < 0 || columns <= 0) return {};
    const int col = localId % columns, row = localId / columns;
    return {static_cast<float>(margin + col * (static_cast<int>(tileSize.width) + spacing)),
            static_cast<float>(margin + row * (static_cast<int>(tileSize.height) + spacing)), tileSize.width,
            tileSize.height};
}

const TmxImage* TmxTileset::tileImage(int localId) const {
    auto it = tileImages.find(localId);
    return it == tileImages.end() ? nullptr : &it->second;
}

// Map coordinates are first made relative to the layer's first cell, so in a layer with x -16 the
// column -16 is index 0.
std::uint32_t TmxTileLayer::gidAt(int tx, int ty) const {
    const int cx = tx - x, cy = ty - y;
    if (cx < 0 || cy < 0 || cx >= width || cy >= height) return 0;
    const std::size_t i = static_cast<std::size_t>(cy) * width + cx;
    // A layer without data has a size but no gids, so the index is checked against the vector as
    // well.
    return i < gids.size() ? gids[i] : 0;
}

const TmxObjectGroup* TmxMap::objectGroup(const std::string& name) const {
    for (const TmxObjectGroup& g : m_groups) {
        if (g.name == name) return &g;
    }
    return nullptr;
}

} // namespace eng
