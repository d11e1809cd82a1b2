#pragma once
// The parsed form of a studio layout file (".csb", our own JSON format, described in
// res/README.md): a description tree of nodes and an optional timeline. Pure data; the
// LayoutLoader turns it into live nodes, and a Timeline plays the timeline data on them.
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

enum class LayoutKind {
    Node, Sprite, Panel, ImageView, Button, Text, TextAtlas, TextBMFont, LoadingBar,
    TextField, CheckBox, ListView, ScrollView, ProjectNode, Particle
};

[[nodiscard]] const char* layoutKindName(LayoutKind kind);
[[nodiscard]] std::optional<LayoutKind> layoutKindFromName(const std::string& name);

struct LayoutNodeDesc {
    LayoutKind kind = LayoutKind::Node;
    std::string name;
    int tag = -1;
    Vec2 position;
    Vec2 anchor;                 // default depends on the kind (see res/README.md)
    Size size;
    Vec2 scale{1.f, 1.f};
    float rotation = 0.f;        // degrees, clockwise
    bool visible = true;
    int opacity = 255;
    Color3B color;
    int z = 0;
    // Kind-specific settings ("image", "text", "title", "percent", "file", ...) as read from the
    // file; keys are checked against the kind at parse time.
    ValueMap options;
    std::vector<LayoutNodeDesc> children;

    [[nodiscard]] const Value& option(const std::string& key) const;
    [[nodiscard]] std::string optionString(const std::string& key, const std::string& def = {}) const;
    [[nodiscard]] float optionFloat(const std::string& key, float def = 0.f) const;
    [[nodiscard]] bool optionBool(const std::string& key, bool def = false) const;
    [[nodiscard]] int optionInt(const std::string& key, int def = 0) const;
};

enum class TrackProperty { Position, Scale, Rotation, Opacity, Visible, Color, Texture };

struct TimelineKey {
    int frame = 0;
    float a = 0.f, b = 0.f, c = 0.f;  // position x,y / scale x,y / rotation / opacity / colour r,g,b
    bool flag = true;                  // visible
    std::string text;                  // texture path
};

struct TimelineTrack {
    // Path below the node the timeline runs on: segments are child names, or "#N" for the child
    // with tag N; "" is that node itself.
    std::string target;
    TrackProperty property = TrackProperty::Position;
    std::vector<TimelineKey> keys;     // sorted by frame, frames unique
};

struct TimelineSection {
    std::string name;
    int start = 0;
    int end = 0;                       // inclusive last frame; end >= start
};

struct TimelineFrameEvent {
    int frame = 0;
    std::string name;
};

struct TimelineData {
    float fps = 60.f;
    int duration = 0;                  // frames, covers every section, key and event
    std::vector<TimelineSection> sections;
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineFrameEvent> events;  // sorted by frame

    [[nodiscard]] const TimelineSection* section(const std::string& name) const;
};

struct LayoutFile {
    std::string path;
    LayoutNodeDesc root;
    std::shared_ptr<const TimelineData> timeline;  // nullptr when the file has none
};

// Parses a layout file's text; nullptr and a line in *error on a syntax or structural fault
// (unknown kind or option, bad section, key outside the timeline...).
std::shared_ptr<const LayoutFile> parseLayoutFile(const std::string& text, const std::string& path,
                                                  std::string* error = nullptr);

// Parsed layout files by path: each file is read and parsed once.
class LayoutCache {
public:
    static LayoutCache& getInstance();
    static void destroyInstance();

    // nullptr, with one log line, when the file is missing or malformed (a failure is not cached,
    // so a fixed file loads later).
    std::shared_ptr<const LayoutFile> load(const std::string& path);
    void clear();
    [[nodiscard]] int parseCount() const { return m_parseCount; }

private:
    LayoutCache() = default;
    std::map<std::string, std::shared_ptr<const LayoutFile>> m_files;
    int m_parseCount = 0;
};

} // namespace eng
