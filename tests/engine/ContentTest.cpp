// Every layout, armature, tile map and particle file under res/ loads without an error, and the
// names that the start-up scenes and shared nodes look up are there. Broken content fails here.
#include "BuildSettings.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/FileUtils.h"
#include "engine/map/TmxMap.h"
#include "engine/scene/Scene.h"
#include "engine/studio/StudioLoader.h"
#include "engine/testing/EngineFixture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <algorithm>
#include <filesystem>

namespace eng {
namespace {
namespace fs = std::filesystem;

// Resource names (relative to res/) of the files with one of the extensions, below a folder.
std::vector<std::string> resources(const std::string& folder, const std::vector<std::string>& extensions) {
    // Walks the folder recursively and keeps regular files whose extension is in the list. A
    // missing folder gives an empty list, not an error, so it is up to the caller to check that
    // something was found.
    std::vector<std::string> out;
    fs::path root(build_settings::kResDir);
    std::error_code ec;
    if (!fs::exists(root / folder, ec)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root / folder, ec)) {
        if (!e.is_regular_file()) continue;
        // The extension keeps its dot and is compared by exact case, so "csb" or ".exportjson" in
        // a caller's list would match neither "login.csb" nor "logo.ExportJson".
        std::string ext = e.path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
        // The name becomes relative to res/ with forward slashes on every platform, as in
        // "csb/load/login.csb", the form in which these tests pass names to the loaders.
        out.push_back(fs::relative(e.path(), root).generic_string());
    }
    // Directory order is unspecified, so sorting keeps the load order, and with it the order of
    // failures, the same from run to run and between machines.
    std::sort(out.begin(), out.end());
    return out;
}

class ContentTest : public EngineFixture {
protected:
    // Lines the engine logs when content is broken (missing pictures are allowed).
    [[nodiscard]] std::vector<std::string> contentErrors() const {
        // The filter is a plain text match on one message. All other lines in the fixture's log
        // count as errors, even harmless notices, because the tests compare the result with an
        // empty list.
        std::vector<std::string> bad;
        for (const auto& l : logLines()) {
            if (l.find("TextureCache: cannot load image") != std::string::npos) continue;
            bad.push_back(l);
        }
        return bad;
    }
};

// Goes over each layout twice: check gives a readable reason for a bad file, then the node tree
// and timeline are built and put on the scene so that their sections can be played for real.
TEST_F(ContentTest, EveryLayoutLoadsAndEverySectionPlays) {
    auto files = resources("csb", {".csb"});
    // With no files the loop below would pass without testing anything, so a moved or emptied
    // folder has to fail here.
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        std::string error;
        EXPECT_TRUE(StudioLoader::check(f, &error)) << error;
        Node* root = StudioLoader::createNode(f);
        Timeline* tl = StudioLoader::createTimeline(f);
        scene()->addChild(root);
        // The timeline is an action on the layout's root, and the root is already in the scene, so
        // the frames stepped below can reach it.
        root->runAction(tl);
        if (const TimelineData* data = tl->getData()) {
            for (const auto& s : data->sections) {
                EXPECT_TRUE(tl->play(s.name, false)) << f << " " << s.name;
                step();
                tl->finishSection();
            }
        }
        root->removeFromParent();
    }
    // One more frame lets the removed trees die before the log is read, so that errors logged on
    // the way out count too.
    step();
    EXPECT_EQ(contentErrors(), std::vector<std::string>{});
}

// Registers each file with the manager and also parses it directly: registration makes the names
// known to Armature::create, while the parsed list tells the test which armatures and movements to
// expect.
TEST_F(ContentTest, EveryArmatureFileRegistersAndEveryMovementPlays) {
    auto files = resources("actor", {".ExportJson"});
    auto shared = resources("armature", {".ExportJson"});
    files.insert(files.end(), shared.begin(), shared.end());
    ASSERT_FALSE(files.empty());
    auto& mgr = ArmatureDataManager::getInstance();
    for (const auto& f : files) {
        // Asserts, not expects: without registration or a parsed list the rest of the loop has
        // nothing to work on, so the first broken file ends the test.
        ASSERT_TRUE(mgr.addArmatureFileInfo(f)) << f;
        std::vector<std::shared_ptr<const ArmatureData>> list;
        std::string error;
        ASSERT_TRUE(parseArmatureFile(FileUtils::getInstance().getStringFromFile(f), list, &error)) << f << ": " << error;
        for (const auto& data : list) {
            Armature* a = Armature::create(data->name);
            EXPECT_FALSE(a->isEmpty()) << data->name;
            scene()->addChild(a);
            for (const auto& m : data->movements) {
                a->getAnimation()->play(m.name, -1, 0);
                // step counts frames, and a movement is due to be complete after as many frames as
                // its duration: one of 30 gets 30 frames. Movements marked as loops in the data
                // must complete as well, so the play call above has to override that flag.
                step(m.duration);
                EXPECT_TRUE(a->getAnimation()->isComplete()) << data->name << " " << m.name;
            }
            a->removeFromParent();
        }
    }
    step();
    EXPECT_EQ(contentErrors(), std::vector<std::string>{});
}

// Opens each map and follows the names and ids inside it to the tilesets, particle files and
// armature files they refer to, so a map that parses but points nowhere fails as well.
TEST_F(ContentTest, EveryTileMapOpensAndItsImageObjectsMatchATileset) {
    auto files = resources("scene", {".tmx"});
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        auto map = TmxMap::open(f);
        ASSERT_NE(map, nullptr) << f;
        EXPECT_GT(map->widthInPixels(), 0.f) << f;
        for (const auto& t : map->tilesets()) EXPECT_FALSE(t.imageSource.empty()) << f << " " << t.name;
        if (const TmxObjectGroup* images = map->objectGroup("map")) {
            for (const Value& o : images->objects) {
                // The gid is looked up as the first gid of a tileset, not as one within its range.
                // With tilesets starting at 1 and 5, an object with gid 5 passes and one with gid
                // 6 fails.
                EXPECT_NE(map->tilesetWithFirstGid(o["gid"].asInt()), nullptr) << f << " " << o["name"].asString();
            }
        }
        // Effects name resources that must exist.
        for (const char* group : {"backeffect", "mideffect", "fronteffect"}) {
            const TmxObjectGroup* g = map->objectGroup(group);
            if (!g) continue;
            for (const Value& o : g->objects) {
                std::string name = o["name"].asString();
                // The type picks the folder and extension: a particle named "fire" needs
                // Particle/fire.plist, an armature of that name actor/fire.ExportJson. Objects of
                // other types are passed over.
                if (o["type"].asString() == "particle") {
                    EXPECT_NE(loadParticleConfig("Particle/" + name + ".plist"), nullptr) << f << " " << name;
                } else if (o["type"].asString() == "armature") {
                    EXPECT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo("actor/" + name + ".ExportJson"))
                        << f << " " << name;
                }
            }
        }
    }
    EXPECT_EQ(contentErrors(), std::vector<std::string>{});
}

TEST_F(ContentTest, EveryParticleFileParses) {
    auto files = resources("Particle", {".plist"});
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        EXPECT_NE(loadParticleConfig(f), nullptr) << f;
        EXPECT_TRUE(ParticleSystem::create(f)->isLoaded()) << f;
    }
    EXPECT_EQ(contentErrors(), std::vector<std::string>{});
}

// A rename in a layout breaks no build, since sections and widgets are found by string, so the
// names are listed here and must be changed together with the files.
TEST_F(ContentTest, StartUpAndSharedLayoutsHaveTheirWidgetsAndSections) {
    struct Need {
        const char* file;
        std::vector<const char*> sections;
        std::vector<const char*> widgets;
    } needs[] = {
        {"csb/load/login.csb", {"play1", "play2", "play3"}, {}},
        {"csb/load/loading.csb", {}, {"load_bg/bar", "tip_text"}},
        {"csb/za/tips.csb", {"play"}, {"Image_1/Text_1"}},
        {"csb/za/levelup.csb", {"play"}, {"bg_img/level_img/level_atlas"}},
        {"csb/za/unlock1.csb", {"play1", "play2"}, {}},
        {"csb/za/unlock2.csb", {"play1", "play2"}, {}},
        {"csb/za/unlock3.csb", {"play1", "play2"}, {}},
    };
    for (const auto& n : needs) {
        Node* root = StudioLoader::createNode(n.file);
        Timeline* tl = StudioLoader::createTimeline(n.file);
        for (const char* s : n.sections) EXPECT_TRUE(tl->hasSection(s)) << n.file << " " << s;
        for (const char* w : n.widgets) EXPECT_NE(root->getChildByPath(w), nullptr) << n.file << " " << w;
    }
    // The table proves only that a path leads to some node. These lookups also ask for the widget
    // class, since a plain node at the right path would not do for a progress bar or a text.
    Node* loading = StudioLoader::createNode("csb/load/loading.csb");
    EXPECT_NE(loading->getChildByPath<ui::LoadingBar>("load_bg/bar"), nullptr);
    EXPECT_NE(loading->getChildByPath<ui::Text>("tip_text"), nullptr);
    EXPECT_NE(StudioLoader::createNode("csb/za/tips.csb")->getChildByPath<ui::Text>("Image_1/Text_1"), nullptr);
    EXPECT_NE(StudioLoader::createNode("csb/za/levelup.csb")->getChildByPath<ui::TextAtlas>("bg_img/level_img/level_atlas"),
              nullptr);
}

// What a widget must be for the code that looks it up.
enum class Kind { Any, Text, Bar, Button, Image };

// Tests the node's dynamic type. A null node is false for every kind, as dynamic_cast of null
// gives null, so callers can pass the result of a failed path lookup straight in.
bool isKind(const Node* n, Kind k) {
    switch (k) {
    case Kind::Any: return n != nullptr;
    // Either text class will do, so a layout may switch between Text and TextAtlas and still pass;
    // Image is as lenient between ImageView and Sprite.
    case Kind::Text: return dynamic_cast<const ui::Text*>(n) || dynamic_cast<const ui::TextAtlas*>(n);
    case Kind::Bar: return dynamic_cast<const ui::LoadingBar*>(n) != nullptr;
    case Kind::Button: return dynamic_cast<const ui::Button*>(n) != nullptr;
    case Kind::Image: return dynamic_cast<const ui::ImageView*>(n) || dynamic_cast<const Sprite*>(n);
    }
    return false;
}

// Builds the expected names in lists, some shared by several layouts, checks them in one loop,
// then tests what a path and a kind cannot express: tagged children and the geometry of the button
// icons.
TEST_F(ContentTest, BattleScreenLayoutsHaveTheirWidgetsAndSections) {
    using W = std::pair<std::string, Kind>;
    struct Need {
        const char* file;
        std::vector<const char*> sections;
        std::vector<W> widgets;
    };
    const std::vector<W> bounds = {
        {"bound_bg/bounds_bg/gold/count_text", Kind::Text}, {"bound_bg/bounds_bg/exp/count_text", Kind::Text},
        {"bound_bg/first_bg", Kind::Image},                {"bound_bg/first_bg/gold/count_text", Kind::Text},
        {"bound_bg/first_bg/exp/count_text", Kind::Text}};
    // A copy, so the entries added here stay out of the abyss list, which starts from the same
    // bounds.
    std::vector<W> win = bounds;
    for (const char* w : {"Text_3", "Text_3_0", "Text_3_0_0"}) win.push_back({w, Kind::Text});
    for (const char* w : {"Image_9", "Image_9_0", "Image_9_0_0"}) win.push_back({w, Kind::Image});
    std::vector<W> abyss = bounds;
    abyss.push_back({"bound_bg/bounds_bg/gold_0", Kind::Image});
    abyss.push_back({"bound_bg/bounds_bg/gold_0/count_text", Kind::Text});
    const std::vector<W> arena = {{"bg_img/gold_text", Kind::Text},
                                  {"bg_img/score_text", Kind::Text},
                                  {"bg_img/delta_score_text", Kind::Text},
                                  {"bg_img/division_text", Kind::Image},
                                  {"bg_img/division_text/division_icon1", Kind::Image},
                                  {"bg_img/division_text/division_icon2", Kind::Image}};
    std::vector<W> right = {{"wave_count_text", Kind::Text},
                            {"pause_button", Kind::Button},
                            {"ricon_sprite", Kind::Image},
                            {"ricon_sprite/hero_bg/hp_bar", Kind::Bar},
                            {"atk_bg/atk_icon_image", Kind::Image},
                            {"spskill_bg/spskill_icon_image", Kind::Image},
                            {"spskill_bg/sp_cd", Kind::Image},
                            {"spskill_bg/feng", Kind::Image},
                            {"jump_bg/jump_icon_image", Kind::Image},
                            {"guard_skill_bg/guard_icon_image", Kind::Image},
                            {"soul_skill_bg/soul_icon_image", Kind::Image}};
    // Adds the background itself and three children for each skill. For "skill1_bg" that is
    // "skill1_bg", "skill1_bg/skill_icon_image" and "skill1_bg/skill_cd" as images, and
    // "skill1_bg/skill_text" as text.
    for (const char* bg : {"skill1_bg", "skill2_bg", "skill3_bg"}) {
        right.push_back({bg, Kind::Image});
        // w is a std::string so that the comparison below looks at the characters; with const
        // char* it would compare addresses.
        for (const std::string w : {"skill_icon_image", "skill_cd", "skill_text"}) {
            right.push_back({std::string(bg) + "/" + w, w == "skill_text" ? Kind::Text : Kind::Image});
        }
    }
    for (const char* w : {"skill1_bg/feng", "skill2_bg/feng", "soul_skill_bg/feng", "guard_skill_bg/feng",
                          "soul_skill_bg/skill_cd", "guard_skill_bg/skill_cd", "guard_skill_bg/point_bg_1/point",
                          "guard_skill_bg/point_bg_2/point", "guard_skill_bg/point_bg_3/point"}) {
        right.push_back({w, Kind::Image});
    }
    right.push_back({"soul_skill_bg/skill_text", Kind::Text});
    right.push_back({"guard_skill_bg/skill_text", Kind::Text});
    // Names must match the files letter for letter. winstar.csb is looked up with the section
    // "paly", so another spelling here needs the same change in the layout.
    const Need needs[] = {
        {"csb/battle/battle_mid.csb", {},
         {{"boss_hp_bg", Kind::Image}, {"boss_hp_bg/boss_hp_bar", Kind::Bar}, {"boss_hp_bg/name_text", Kind::Text},
          {"boss_hp_bg/count_text_0", Kind::Text}, {"boss_hp_bg/boss_hp2_bg", Kind::Image},
          {"boss_hp_bg/white_bar", Kind::Bar}, {"boss_hp_bg/deep_bar", Kind::Bar}, {"time_text", Kind::Text},
          {"type_img", Kind::Image}, {"guanqia_1", Kind::Image}}},
        {"csb/battle/battle_left.csb", {},
         {{"icon_sprite", Kind::Image}, {"icon_sprite/hero_bg/hp_bar", Kind::Bar},
          {"icon_sprite/hero_bg/ap_bg", Kind::Any}, {"goal_text", Kind::Text}, {"hp_button", Kind::Button},
          {"hp_button/Text_2", Kind::Text}, {"joystick_sprite", Kind::Image}}},
        {"csb/battle/battle_right.csb", {}, right},
        {"csb/battle/guangxiao.csb", {"play"}, {}},
        {"csb/battle/spshan.csb", {"play1", "play2"}, {}},
        {"csb/battle/nuqi.csb", {"play", "play2"}, {}},
        {"csb/battle/combo.csb", {"play1", "play2", "play3", "play4"},
         {{"Image_2/AtlasLabel_5", Kind::Text}, {"Image_2/AtlasLabel_4", Kind::Text},
          {"Image_2/Image_1/LoadingBar_1", Kind::Bar}}},
        {"csb/battle/pause.csb", {"in", "out"},
         {{"bg_img/continue", Kind::Button}, {"bg_img/close_button", Kind::Button}, {"bg_img/exit", Kind::Button}}},
        {"csb/story/shouzhi1.csb", {"play"}, {}},
        {"csb/story/tishikuang.csb", {}, {{"bg_img/count_text", Kind::Text}}},
        {"csb/story/tishikuang2.csb", {}, {{"bg_img/count_text", Kind::Text}}},
        {"csb/story/duihuazuo.csb", {},
         {{"dialog_bg", Kind::Image}, {"name_bg", Kind::Image}, {"name_text", Kind::Text}, {"content_text", Kind::Text}}},
        {"csb/story/duihuayou.csb", {"play"},
         {{"dialog_icon", Kind::Image}, {"name_bg", Kind::Image}, {"name_text", Kind::Text}}},
        {"csb/za/win.csb", {"in", "play1", "play2"}, win},
        {"csb/za/win2.csb", {"in", "play1"}, abyss},
        {"csb/za/win3.csb", {"in", "play1"}, abyss},
        {"csb/za/winstar.csb", {"paly"}, {}},
        {"csb/za/pvpwin.csb", {"in", "play2"}, arena},
        {"csb/za/pvplose.csb", {"in", "play2"}, arena},
        {"csb/za/lose.csb", {"in", "play"}, {}},
        {"csb/za/timeover.csb", {"in"}, {}},
        {"csb/za/revive.csb", {"in", "play", "out"},
         {{"bg_img/ok_button", Kind::Button}, {"bg_img/close_button", Kind::Button}}},
    };
    // Expects rather than asserts, so one run lists the missing names of all layouts. A path that
    // is not found reaches isKind as null and fails there.
    for (const auto& n : needs) {
        Node* root = StudioLoader::createNode(n.file);
        Timeline* tl = StudioLoader::createTimeline(n.file);
        for (const char* s : n.sections) EXPECT_TRUE(tl->hasSection(s)) << n.file << " " << s;
        for (const auto& [path, kind] : n.widgets) EXPECT_TRUE(isKind(root->getChildByPath(path), kind)) << n.file << " " << path;
    }
    // AP points are the children tagged 1 to 4; ghost points the children tagged 1 to 3.
    Node* left = StudioLoader::createNode("csb/battle/battle_left.csb");
    Node* right_ = StudioLoader::createNode("csb/battle/battle_right.csb");
    for (Node* apBg : {left->getChildByPath("icon_sprite/hero_bg/ap_bg"), right_->getChildByPath("ricon_sprite/hero_bg/ap_bg")}) {
        ASSERT_NE(apBg, nullptr);
        for (int i = 1; i <= 4; ++i) EXPECT_NE(apBg->getChildByTag(i), nullptr) << i;
    }
    for (int i = 1; i <= 3; ++i) {
        Node* holder = right_->getChildByPath("skill3_bg")->getChildByTag(i);
        ASSERT_NE(holder, nullptr) << i;
        EXPECT_NE(holder->getChildByName("point"), nullptr) << i;
    }
    // Each button icon sits with its centre at half its own size in its background, so a touch on
    // the icon is inside the hit rectangle built from that position.
    const std::pair<const char*, const char*> buttons[] = {
        {"atk_bg", "atk_icon_image"},         {"skill1_bg", "skill_icon_image"}, {"skill2_bg", "skill_icon_image"},
        {"skill3_bg", "skill_icon_image"},    {"spskill_bg", "spskill_icon_image"}, {"jump_bg", "jump_icon_image"},
        {"soul_skill_bg", "soul_icon_image"}, {"guard_skill_bg", "guard_icon_image"}};
    for (const auto& [bg, icon] : buttons) {
        Node* n = right_->getChildByPath(std::string(bg) + "/" + icon);
        ASSERT_NE(n, nullptr) << bg;
        const Size s = n->getContentSize();
        // A size of zero would make the position check below pass for an icon at the origin, so it
        // is ruled out first.
        EXPECT_GT(s.width, 0.f) << bg;
        EXPECT_GT(s.height, 0.f) << bg;
        // An icon of 80 by 60 has to sit at (40, 30). With its anchor in the middle it then covers
        // 0 to 80 and 0 to 60 in its background.
        EXPECT_EQ(n->getPosition(), (Vec2{s.width / 2.f, s.height / 2.f})) << bg;
        EXPECT_EQ(n->getAnchorPoint(), (Vec2{0.5f, 0.5f})) << bg;
    }
}

TEST_F(ContentTest, LoginArmaturesHaveTheirMovements) {
    auto& mgr = ArmatureDataManager::getInstance();
    ASSERT_TRUE(mgr.addArmatureFileInfo("actor/logo.ExportJson"));
    ASSERT_TRUE(mgr.addArmatureFileInfo("actor/login.ExportJson"));
    Armature* logo = Armature::create("logo");
    Armature* login = Armature::create("login");
    EXPECT_TRUE(logo->getAnimation()->hasMovement("logo1"));
    EXPECT_TRUE(logo->getAnimation()->hasMovement("logo2"));
    EXPECT_TRUE(login->getAnimation()->hasMovement("login"));
    // The title chains "logo1" (once) into "logo2" on its completion.
    EXPECT_FALSE(mgr.getArmatureData("logo")->movements[0].loop);
}

} // namespace
} // namespace eng
