#include "engine/map/TmxMap.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <tinyxml2.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

namespace eng {
namespace {
using tinyxml2::XMLElement;

// Tiled keeps flip flags in the top bits of a gid.
constexpr std::uint32_t kGidMask = 0x0FFFFFFFu;

std::string attr(const XMLElement* e, const char* name) {
    const char* v = e->Attribute(name);
    return v ? std::string(v) : std::string();
}

float attrFloat(const XMLElement* e, const char* name, float def = 0.f) {
    const char* v = e->Attribute(name);
    return v ? std::strtof(v, nullptr) : def;
}

Value propertyValue(const XMLElement* p) {
    const char* raw = p->Attribute("value");
    std::string text = raw ? raw : (p->GetText() ? p->GetText() : "");
    std::string type = attr(p, "type");
    if (type == "int" || type == "object") return Value(static_cast<std::int64_t>(std::strtoll(text.c_str(), nullptr, 10)));
    if (type == "float") return Value(std::strtod(text.c_str(), nullptr));
    if (type == "bool") return Value(text == "true" || text == "1");
    return Value(std::move(text));
}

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

void readTilesetBody(const XMLElement* ts, TmxTileset& out) {
    out.name = attr(ts, "name");
    out.tileSize = {attrFloat(ts, "tilewidth"), attrFloat(ts, "tileheight")};
    if (const XMLElement* img = ts->FirstChildElement("image")) {
        out.imageSource = attr(img, "source");
        out.imageSize = {attrFloat(img, "width"), attrFloat(img, "height")};
    }
}

bool readTileset(const XMLElement* ts, const std::string& dir, TmxTileset& out) {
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
        log("TmxMap: cannot read tileset %s", path.c_str());
        return false;
    }
    readTilesetBody(doc.RootElement(), out);
    return true;
}

ValueMap readObject(const XMLElement* o, float mapHeight) {
    ValueMap m;
    readProperties(o, m);  // fixed keys below win over a custom property of the same name
    float x = attrFloat(o, "x"), y = attrFloat(o, "y");
    float w = attrFloat(o, "width"), h = attrFloat(o, "height");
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

void readLayers(const XMLElement* parent, float mapHeight, std::vector<TmxObjectGroup>& groups) {
    for (const XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::strcmp(e->Name(), "group") == 0) {
            readLayers(e, mapHeight, groups);  // group layers only nest; their content counts as the map's
        } else if (std::strcmp(e->Name(), "objectgroup") == 0) {
            TmxObjectGroup g;
            g.name = attr(e, "name");
            readProperties(e, g.properties);
            for (const XMLElement* o = e->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
                g.objects.emplace_back(readObject(o, mapHeight));
            }
            groups.push_back(std::move(g));
        }
    }
}

std::map<std::string, std::shared_ptr<const TmxMap>>& cache() {
    static std::map<std::string, std::shared_ptr<const TmxMap>> c;
    return c;
}
} // namespace

const ValueMap* TmxObjectGroup::objectNamed(const std::string& objectName) const {
    for (const Value& v : objects) {
        if (v["name"].asString() == objectName) return &v.asValueMap();
    }
    return nullptr;
}

std::unique_ptr<TmxMap> TmxMap::parse(const std::string& xml, const std::string& dir) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log("TmxMap: malformed XML: %s", doc.ErrorStr());
        return nullptr;
    }
    const XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "map") != 0) {
        log("TmxMap: no <map> element");
        return nullptr;
    }
    std::string orientation = attr(root, "orientation");
    if (!orientation.empty() && orientation != "orthogonal") {
        log("TmxMap: unsupported orientation %s", orientation.c_str());
        return nullptr;
    }
    auto map = std::make_unique<TmxMap>();
    map->m_mapSize = {attrFloat(root, "width"), attrFloat(root, "height")};
    map->m_tileSize = {attrFloat(root, "tilewidth"), attrFloat(root, "tileheight")};
    if (map->m_mapSize.width < 0 || map->m_mapSize.height < 0 || map->m_tileSize.width < 0 || map->m_tileSize.height < 0) {
        log("TmxMap: negative map or tile size");
        return nullptr;
    }
    readProperties(root, map->m_properties);
    for (const XMLElement* ts = root->FirstChildElement("tileset"); ts; ts = ts->NextSiblingElement("tileset")) {
        TmxTileset t;
        if (readTileset(ts, dir, t)) map->m_tilesets.push_back(std::move(t));
    }
    readLayers(root, map->heightInPixels(), map->m_groups);
    return map;
}

std::shared_ptr<const TmxMap> TmxMap::open(const std::string& file) {
    auto& c = cache();
    if (auto it = c.find(file); it != c.end()) return it->second;
    FileUtils::Bytes bytes;
    if (!FileUtils::getInstance().readFile(file, bytes)) {
        log("TmxMap: missing map %s", file.c_str());
        return nullptr;
    }
    std::string dir;
    if (auto slash = file.find_last_of('/'); slash != std::string::npos) dir = file.substr(0, slash);
    std::shared_ptr<const TmxMap> map = parse(std::string(bytes.begin(), bytes.end()), dir);
    if (!map) {
        log("TmxMap: cannot load %s", file.c_str());
        return nullptr;
    }
    c[file] = map;
    return map;
}

void TmxMap::clearCache() { cache().clear(); }

const TmxTileset* TmxMap::tilesetWithFirstGid(int gid) const {
    for (const TmxTileset& t : m_tilesets) {
        if (t.firstGid == gid) return &t;
    }
    return nullptr;
}

const TmxObjectGroup* TmxMap::objectGroup(const std::string& name) const {
    for (const TmxObjectGroup& g : m_groups) {
        if (g.name == name) return &g;
    }
    return nullptr;
}

} // namespace eng
