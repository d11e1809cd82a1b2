// Studio layouts and their timelines: parsing, building, lookup by path, taps, section playback.
#include "engine/core/Director.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/LayoutData.h"
#include "engine/studio/StudioLoader.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <fstream>

namespace eng {
namespace {

// Builds layouts and timelines from JSON text or layout paths and checks the resulting nodes,
// parse errors and playback. StudioLoader covers the route through a file, while parseLayoutFile()
// is called directly where the error text or the raw parsed values matter. Timeline tests bind
// with runAction() before calling play(), then usually advance time with step(), one step being
// one timeline frame. Expected values can therefore be worked out from the key frames in the
// layout. Layouts made up for a test are written to the temporary directory first, because
// StudioLoader takes a path and not text.
class LayoutTest : public EngineFixture {
protected:
    // Writes a layout into the temporary directory and returns its absolute path.
    std::string writeLayout(const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of its statement, and
        // a loader called right after the return reads the whole text. Writing the same name again
        // replaces the earlier content.
        auto path = writableDir() / name;
        std::ofstream(path) << text;
        return path.string();
    }
};

// The two sections do not overlap and each holds one event, so the events received show which
// section ran: "half" at 5 belongs to "in", "tick" at 15 to "loop". The targets cover the ways to
// address a node: a name path, "#7" for the child with tag 7, a path that matches nothing, and the
// empty string for the root itself. Changing a key or a section bound changes the numbers expected
// by the tests that use this layout.
constexpr const char* kPanel = R"({
  "root": {"kind": "Node", "name": "root", "size": [960, 640], "children": [
    {"kind": "Panel", "name": "panel", "x": 100, "y": 100, "size": [400, 300], "children": [
      {"kind": "Button", "name": "ok", "x": 200, "y": 150, "size": [120, 60], "title": "OK"},
      {"kind": "Text", "name": "label", "text": "hello", "x": 10, "y": 10, "tag": 7}
    ]}
  ]},
  "timeline": {"fps": 60,
    "sections": [{"name": "in", "start": 0, "end": 10}, {"name": "loop", "start": 11, "end": 20}],
    "events": [{"frame": 5, "name": "half"}, {"frame": 15, "name": "tick"}],
    "tracks": [
      {"target": "panel", "property": "position", "keys": [{"frame": 0, "value": [0, 0]}, {"frame": 10, "value": [100, 50]}]},
      {"target": "panel/#7", "property": "opacity", "keys": [{"frame": 0, "value": 0}, {"frame": 10, "value": 250}]},
      {"target": "panel/missing", "property": "visible", "keys": [{"frame": 0, "value": false}]},
      {"target": "", "property": "scale", "keys": [{"frame": 11, "value": 1}, {"frame": 20, "value": 2}]}
    ]}
})";

// Nodes and timelines of one path share a single parse. The count is compared with its value
// beforehand because the cache is a process-wide singleton, and the +1 holds only if the cache has
// no entry for this path when the test begins.
TEST_F(LayoutTest, SameFileIsParsedOnce) {
    int before = LayoutCache::getInstance().parseCount();
    Node* a = StudioLoader::createNode("csb/za/tips.csb");
    Timeline* t = StudioLoader::createTimeline("csb/za/tips.csb");
    Node* b = StudioLoader::createNode("csb/za/tips.csb");
    EXPECT_EQ(LayoutCache::getInstance().parseCount(), before + 1);
    EXPECT_NE(a, b);  // a fresh tree each time
    EXPECT_TRUE(t->hasSection("play"));
}

TEST_F(LayoutTest, WidgetsAreFoundByPathWithTheirKind) {
    Node* tips = StudioLoader::createNode("csb/za/tips.csb");
    EXPECT_NE(tips->getChildByPath<ui::Text>("Image_1/Text_1"), nullptr);
    EXPECT_EQ(tips->getChildByPath("Text_1"), nullptr);  // lookups walk direct children only

    Node* up = StudioLoader::createNode("csb/za/levelup.csb");
    auto* atlas = up->getChildByPath<ui::TextAtlas>("bg_img/level_img/level_atlas");
    ASSERT_NE(atlas, nullptr);
    atlas->setString("12");
    EXPECT_EQ(atlas->getString(), "12");

    Node* loading = StudioLoader::createNode("csb/load/loading.csb");
    // The typed lookup returns null both for a missing path and for a node of another kind. Asking
    // for "tip_text" as Text first proves that the path exists, so the null for Button can only
    // come from the kind.
    EXPECT_NE(loading->getChildByPath<ui::LoadingBar>("load_bg/bar"), nullptr);
    EXPECT_NE(loading->getChildByPath<ui::Text>("tip_text"), nullptr);
    EXPECT_EQ(loading->getChildByPath<ui::Button>("tip_text"), nullptr);  // wrong kind is detectable
}

TEST_F(LayoutTest, NodeSettingsComeFromTheFile) {
    Node* root = StudioLoader::createNode(writeLayout("p.csb", kPanel));
    auto* ok = root->getChildByPath<ui::Button>("panel/ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getTitleText(), "OK");
    EXPECT_EQ(ok->getContentSize(), (Size{120, 60}));  // a missing picture keeps the file's size
    EXPECT_EQ(ok->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
    // Default anchors differ by kind: a Button is placed by its centre, a Panel by its lower left
    // corner. The same x and y therefore mean different things for the two.
    EXPECT_EQ(root->getChildByPath("panel")->getAnchorPoint(), (Vec2{0.f, 0.f}));
    // The "panel/#7" track in kPanel depends on this tag leading to the label.
    EXPECT_EQ(root->getChildByPath("panel")->getChildByTag(7)->getName(), "label");
}

// Callers get a usable object even when loading fails, so they may chain calls without a null
// check. The failure shows in the log, which names the path, and in play() returning false because
// the empty timeline has no such section.
TEST_F(LayoutTest, MissingOrBrokenFileGivesAnEmptyNodeAndALogLine) {
    Node* n = StudioLoader::createNode("csb/nowhere.csb");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getChildrenCount(), 0u);
    EXPECT_TRUE(logContains("csb/nowhere.csb"));
    Timeline* t = StudioLoader::createTimeline("csb/nowhere.csb");
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->play("in", false));
}

// Each text holds one mistake, and the parser must return null and describe that mistake. Only a
// fragment of the message is compared, so the wording around it may change freely.
TEST_F(LayoutTest, ParseErrorsNameTheProblem) {
    struct Case {
        const char* text;
        const char* expected;  // part of the error
    } cases[] = {
        {R"({"root": {"kind": "Gadget"}})", "unknown kind"},
        {R"({"root": {"kind": "Text", "image": "x.png"}})", "does not apply"},           // typo-proof options
        {R"({"root": {"kind": "Node", "size": [1]}})", "two numbers"},
        {R"({"root": {"kind": "ProjectNode"}})", "needs a \"file\""},
        {R"({"root": {}, "timeline": {"sections": [{"name": "a", "start": 5, "end": 2}]}})", "bad frame range"},
        {R"({"root": {}, "timeline": {"sections": [{"name": "a"}, {"name": "a"}]}})", "duplicate section"},
        {R"({"root": {}, "timeline": {"tracks": [{"target": "x", "property": "wobble", "keys": [{"frame": 0, "value": 1}]}]}})",
         "unknown property"},
        {R"({"root": {}, "timeline": {"tracks": [{"target": "x", "property": "opacity", "keys": [{"frame": 1, "value": 1}, {"frame": 1, "value": 2}]}]}})",
         "two keys on one frame"},
        {R"({"root": {}, "timeline": {"duration": 3, "sections": [{"name": "a", "start": 0, "end": 9}]}})", "duration"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"nope": 1})", "no \"root\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(parseLayoutFile(c.text, "t.csb", &error), nullptr) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
    }
}

// Clamping has to come before the conversion to an integer, because converting a real that the
// integer type cannot hold is undefined in C++. Node colours and colour keys are both covered,
// each with values too large and too small.
TEST_F(LayoutTest, ColourChannelsOutOfRangeAreClampedBeforeConversion) {
    // A real far outside the int range must clamp, not wrap through an undefined conversion.
    auto file = parseLayoutFile(R"({"root": {"kind": "Node", "color": [1e10, -1e300, 300.5]},
      "timeline": {"tracks": [{"target": "", "property": "color",
        "keys": [{"frame": 0, "value": [-1e10, 1e300, 254.9]}]}]}})",
                                "c.csb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->root.color, (Color3B{255, 0, 255}));
    const TimelineKey& key = file->timeline->tracks.at(0).keys.at(0);
    EXPECT_EQ(key.a, 0.f);
    EXPECT_EQ(key.b, 255.f);
    // The fraction is cut off, not rounded: 254.9 gives 254. The key stores its channels as floats
    // but still holds whole numbers.
    EXPECT_EQ(key.c, 254.f);
}

// The slot node merges two files: name, tag and position come from the outer entry, size and
// children from the inner root. The inner children hang directly below the slot, so the path is
// "t" with no extra level between.
TEST_F(LayoutTest, EmbeddedLayoutsAreBuiltInPlaceAndCyclesCut) {
    std::string inner = writeLayout("inner.csb", R"({"root": {"kind": "Node", "size": [50, 50], "children": [{"kind": "Text", "name": "t"}]}})");
    std::string outer = writeLayout("outer.csb", R"({"root": {"kind": "Node", "children": [
        {"kind": "ProjectNode", "name": "slot", "file": ")" + inner + R"(", "x": 30, "tag": 4}]}})");
    Node* root = StudioLoader::createNode(outer);
    Node* slot = root->getChildByName("slot");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->getTag(), 4);
    EXPECT_EQ(slot->getPositionX(), 30.f);
    EXPECT_EQ(slot->getContentSize(), (Size{50, 50}));
    EXPECT_NE(slot->getChildByPath<ui::Text>("t"), nullptr);

    // The path has to be known before the file is written, since the text contains it. It is
    // composed the same way as in writeLayout(), so both name the same file.
    std::string self = (writableDir() / "self.csb").string();
    writeLayout("self.csb", R"({"root": {"kind": "Node", "children": [{"kind": "ProjectNode", "name": "me", "file": ")" + self + R"("}]}})");
    Node* cyc = StudioLoader::createNode(self);
    // Building a cycle still yields the "me" node but stops descending there, as it would
    // otherwise never end. createNode() tolerates this with a log line, while check() reports the
    // same file as bad.
    EXPECT_NE(cyc->getChildByName("me"), nullptr);
    EXPECT_TRUE(logContains("embeds itself"));
    std::string error;
    EXPECT_FALSE(StudioLoader::check(self, &error));
}

// --- timelines -------------------------------------------------------------------------------

TEST_F(LayoutTest, OncePlayAnimatesAndCallsItsEndExactlyOnce) {
    std::string path = writeLayout("p.csb", kPanel);
    Node* root = StudioLoader::createNode(path);
    Timeline* tl = StudioLoader::createTimeline(path);
    scene()->addChild(root);
    root->runAction(tl);
    int ends = 0;
    std::vector<std::string> events;
    tl->setFrameEventCallback([&](const std::string& name, int) { events.push_back(name); });
    ASSERT_TRUE(tl->play("in", false, [&] { ++ends; }));
    Node* panel = root->getChildByName("panel");
    // The file places the panel at (100, 100), so (0, 0) can only come from the first key, applied
    // by play() itself before any step.
    EXPECT_EQ(panel->getPosition(), (Vec2{0, 0}));  // the first frame shows at once
    step(5);
    // Frame 5 is halfway between the keys at 0 and 10, so x is halfway from 0 to 100.
    EXPECT_NEAR(panel->getPositionX(), 50.f, 0.5f);
    EXPECT_EQ(events, std::vector<std::string>{"half"});
    // This brings the total to 9 frames, one short of the section's end. The callback must not
    // come early, and the next single step must trigger it.
    step(4);
    EXPECT_EQ(ends, 0);
    step(1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(panel->getPosition(), (Vec2{100, 50}));
    EXPECT_EQ(panel->getChildByTag(7)->getOpacity(), 250);
    step(30);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(tl->isPlaying());
}

// An end callback belongs to one play and is dropped when that play is replaced or stopped. The
// second play starts again at frame 0, so it finishes after 10 of the 12 steps, while the first
// never reports an end.
TEST_F(LayoutTest, LaterPlayOrStopCancelsTheEndCallback) {
    std::string path = writeLayout("p.csb", kPanel);
    Node* root = StudioLoader::createNode(path);
    Timeline* tl = StudioLoader::createTimeline(path);
    scene()->addChild(root);
    root->runAction(tl);
    int firstEnds = 0, secondEnds = 0;
    tl->play("in", false, [&] { ++firstEnds; });
    step(3);
    tl->play("in", false, [&] { ++secondEnds; });  // replaces the running play at once
    step(12);
    EXPECT_EQ(firstEnds, 0);
    EXPECT_EQ(secondEnds, 1);

    int stopped = 0;
    tl->play("in", false, [&] { ++stopped; });
    step(2);
    tl->stop();
    step(20);
    EXPECT_EQ(stopped, 0);

    // A callback registered by name belongs to the next play of that section; clearing drops it.
    int named = 0;
    // The play() calls below pass no callback of their own, so the named one is used. It is
    // consumed by the first finished play: the second leaves the count at 1 until it is registered
    // again.
    tl->setSectionEndCallback("in", [&] { ++named; });
    tl->play("in", false);
    step(11);
    EXPECT_EQ(named, 1);
    tl->play("in", false);
    step(11);
    EXPECT_EQ(named, 1);
    tl->setSectionEndCallback("in", [&] { ++named; });
    tl->clearEndCallbacks();
    tl->play("in", false);
    step(11);
    EXPECT_EQ(named, 1);
}

TEST_F(LayoutTest, LoopingSectionRunsUntilAnotherPlay) {
    std::string path = writeLayout("p.csb", kPanel);
    Node* root = StudioLoader::createNode(path);
    Timeline* tl = StudioLoader::createTimeline(path);
    scene()->addChild(root);
    root->runAction(tl);
    int ticks = 0, ends = 0;
    tl->setFrameEventCallback([&](const std::string& name, int) { ticks += name == "tick"; });
    tl->play("loop", true, [&] { ++ends; });
    // Starting at frame 11, "tick" at frame 15 comes on step 4 and then every 9 steps: 4, 13, 22,
    // 31 and 40. That makes five ticks in 45 steps. The end callback stays silent because a
    // looping section never finishes.
    step(9 * 5);  // five rounds of 9 frames
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(tl->isPlaying());
    tl->play("in", false);
    step(11);
    EXPECT_FALSE(tl->isPlaying());
    EXPECT_EQ(ticks, 5);
}

// The end callback runs while the timeline is being stepped, so it may change the very state that
// step is working on. A play started inside it must survive the end of the old one, which is why
// "loop" is still current after the eleventh step.
TEST_F(LayoutTest, EndCallbackMayRemoveItsNodeOrPlayAgain) {
    std::string path = writeLayout("p.csb", kPanel);
    Node* root = StudioLoader::createNode(path);
    Timeline* tl = StudioLoader::createTimeline(path);
    scene()->addChild(root);
    root->runAction(tl);
    tl->play("in", false, [&] {
        tl->play("loop", true);  // chaining, as the login title does
    });
    step(11);
    EXPECT_EQ(tl->getCurrentSection(), "loop");
    EXPECT_TRUE(tl->isLooping());

    int ends = 0;
    tl->play("in", false, [&] {
        ++ends;
        root->removeFromParent();  // a toast removing itself
    });
    // Removing the root may free both it and its timeline, so after this step only the counter and
    // the scene are examined. The remaining steps show that nothing runs a second time.
    step(30);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

// Targets are resolved against the node that runs the timeline, not the file it came from. The
// kind does not matter for position either: "panel" is a Panel in one file and a Sprite in the
// other.
TEST_F(LayoutTest, TimelineOfOneFileAnimatesANodeOfAnother) {
    std::string other = writeLayout("other.csb", R"({"root": {"kind": "Node", "children": [
        {"kind": "Sprite", "name": "panel", "image": "ui/none.png"}]}})");
    Node* root = StudioLoader::createNode(other);
    Timeline* tl = StudioLoader::createTimeline(writeLayout("p.csb", kPanel));
    scene()->addChild(root);
    root->runAction(tl);
    int ends = 0;
    tl->play("in", false, [&] { ++ends; });
    step(10);
    EXPECT_EQ(root->getChildByName("panel")->getPosition(), (Vec2{100, 50}));  // bound by name
    EXPECT_EQ(ends, 1);  // tracks without a target ("panel/#7", "panel/missing") were skipped
}

// The two pauses are independent, and either one is enough to hold the animation. x stays at its
// value from frame 2 while first the timeline and then the node is paused. Once both are resumed,
// 20 steps are more than enough for the 8 frames left.
TEST_F(LayoutTest, PausedTimelineAndPausedNodeFreeze) {
    std::string path = writeLayout("p.csb", kPanel);
    Node* root = StudioLoader::createNode(path);
    Timeline* tl = StudioLoader::createTimeline(path);
    scene()->addChild(root);
    root->runAction(tl);
    tl->play("in", false);
    step(2);
    tl->pause();
    float x = root->getChildByName("panel")->getPositionX();
    step(20);
    EXPECT_EQ(root->getChildByName("panel")->getPositionX(), x);
    tl->resume();
    root->pause();
    step(20);
    EXPECT_EQ(root->getChildByName("panel")->getPositionX(), x);
    root->resume();
    step(20);
    EXPECT_FALSE(tl->isPlaying());
}

TEST_F(LayoutTest, StoppedTimelinePlaysAgainAndOutlivesItsNode) {
    std::string path = writeLayout("p.csb", kPanel);
    Node* root = StudioLoader::createNode(path);
    // The reference keeps the timeline alive after its node is gone. The plain root pointer has no
    // such protection and must not be used after the removal below.
    RefPtr<Timeline> tl(StudioLoader::createTimeline(path));
    scene()->addChild(root);
    root->runAction(tl.get());
    tl->play("in", false);
    step(3);
    tl->stop();
    // No second runAction() is needed. Playback restarts at frame 0 and not at frame 3, so it
    // takes the full 10 steps.
    tl->play("in", false);  // a stop keeps the binding
    step(10);
    EXPECT_EQ(root->getChildByName("panel")->getPosition(), (Vec2{100, 50}));
    root->removeFromParent();  // cleanup stops the node's actions
    step(2);                   // and the node is gone
    int ends = 0;
    EXPECT_TRUE(tl->play("in", false, [&] { ++ends; }));  // harmless on a kept timeline
    // No node is left to advance the timeline, so the section is completed by hand, and its
    // callback still runs.
    tl->finishSection();
    EXPECT_EQ(ends, 1);
}

// The callback fires inside the tenth step, while the old scene, which holds the running timeline,
// is still being updated. The swap therefore waits for the following step, and the reference in
// "next" keeps the new scene alive until then.
TEST_F(LayoutTest, EndCallbackMayReplaceTheScene) {
    std::string path = writeLayout("p.csb", kPanel);
    Node* root = StudioLoader::createNode(path);
    Timeline* tl = StudioLoader::createTimeline(path);
    Scene* first = scene();
    first->addChild(root);
    root->runAction(tl);
    RefPtr<Scene> next(Scene::create());
    tl->play("in", false, [&] { Director::getInstance().replaceScene(next.get()); });
    step(10);
    EXPECT_EQ(Director::getInstance().getRunningScene(), first);  // deferred to the next frame
    step();
    EXPECT_EQ(Director::getInstance().getRunningScene(), next.get());
}

// Visibility and texture cannot be blended, so they hold the last key's value and switch exactly
// on frame 10. Colour and rotation interpolate: at frame 10 of 20, (200, 100, 50) has reached
// (100, 50, 25) and 90 degrees has reached 45. The layout gives no fps, yet one step still
// advances one frame.
TEST_F(LayoutTest, StepTracksHoldAndColourBlends) {
    std::string path = writeLayout("tracks.csb", R"({"root": {"kind": "Node", "children": [
        {"kind": "ImageView", "name": "icon", "image": "ui/a.png", "size": [10, 10]},
        {"kind": "Particle", "name": "fx", "file": "Particle/fire.plist"}]},
      "timeline": {"sections": [{"name": "play", "start": 0, "end": 20}], "tracks": [
        {"target": "icon", "property": "visible", "keys": [{"frame": 0, "value": false}, {"frame": 10, "value": true}]},
        {"target": "icon", "property": "texture", "keys": [{"frame": 0, "value": "ui/a.png"}, {"frame": 10, "value": "ui/b.png"}]},
        {"target": "icon", "property": "color", "keys": [{"frame": 0, "value": [0, 0, 0]}, {"frame": 20, "value": [200, 100, 50]}]},
        {"target": "icon", "property": "rotation", "keys": [{"frame": 0, "value": 0}, {"frame": 20, "value": 90}]}]}})");
    Node* root = StudioLoader::createNode(path);
    ASSERT_NE(root->getChildByPath<ParticleSystem>("fx"), nullptr);
    EXPECT_TRUE(root->getChildByPath<ParticleSystem>("fx")->isLoaded());
    Timeline* tl = StudioLoader::createTimeline(path);
    scene()->addChild(root);
    root->runAction(tl);
    tl->play("play", false);
    auto* icon = root->getChildByPath<ui::ImageView>("icon");
    step(9);
    EXPECT_FALSE(icon->isVisible());  // holds until the next key
    EXPECT_EQ(icon->getTexturePath(), "ui/a.png");
    step(1);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->getTexturePath(), "ui/b.png");
    EXPECT_EQ(icon->getColor(), (Color3B{100, 50, 25}));
    EXPECT_FLOAT_EQ(icon->getRotation(), 45.f);
}

// The root is never added to a scene and no step is taken, so the result comes from
// finishSection() alone. It applies the values of the section's last frame and calls the end
// callback before returning.
TEST_F(LayoutTest, FinishSectionCompletesAtOnce) {
    std::string path = writeLayout("p.csb", kPanel);
    Node* root = StudioLoader::createNode(path);
    Timeline* tl = StudioLoader::createTimeline(path);
    root->runAction(tl);
    int ends = 0;
    tl->play("in", false, [&] { ++ends; });
    tl->finishSection();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(root->getChildByName("panel")->getPosition(), (Vec2{100, 50}));
}

} // namespace
} // namespace eng
