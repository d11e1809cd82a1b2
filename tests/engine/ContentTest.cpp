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
    std::vector<std::string> out;
    fs::path root(build_settings::kResDir);
    std::error_code ec;
    if (!fs::exists(root / folder, ec)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root / folder, ec)) {
        if (!e.is_regular_file()) continue;
        std::string ext = e.path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
        out.push_back(fs::relative(e.path(), root).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

class ContentTest : public EngineFixture {
protected:
    // Lines the engine logs when content is broken (missing pictures are allowed).
    [[nodiscard]] std::vector<std::string> contentErrors() const {
        std::vector<std::string> bad;
        for (const auto& l : logLines()) {
            if (l.find("TextureCache: cannot load image") != std::string::npos) continue;
            bad.push_back(l);
        }
        return bad;
    }
};

TEST_F(ContentTest, EveryLayoutLoadsAndEverySectionPlays) {
    auto files = resources("csb", {".csb"});
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        std::string error;
        EXPECT_TRUE(StudioLoader::check(f, &error)) << error;
        Node* root = StudioLoader::createNode(f);
        Timeline* tl = StudioLoader::createTimeline(f);
        scene()->addChild(root);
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
    step();
    EXPECT_EQ(contentErrors(), std::vector<std::string>{});
}

TEST_F(ContentTest, EveryArmatureFileRegistersAndEveryMovementPlays) {
    auto files = resources("actor", {".ExportJson"});
    auto shared = resources("armature", {".ExportJson"});
    files.insert(files.end(), shared.begin(), shared.end());
    ASSERT_FALSE(files.empty());
    auto& mgr = ArmatureDataManager::getInstance();
    for (const auto& f : files) {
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
                step(m.duration);
                EXPECT_TRUE(a->getAnimation()->isComplete()) << data->name << " " << m.name;
            }
            a->removeFromParent();
        }
    }
    step();
    EXPECT_EQ(contentErrors(), std::vector<std::string>{});
}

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
                EXPECT_NE(map->tilesetWithFirstGid(o["gid"].asInt()), nullptr) << f << " " << o["name"].asString();
            }
        }
        // Effects name resources that must exist.
        for (const char* group : {"backeffect", "mideffect", "fronteffect"}) {
            const TmxObjectGroup* g = map->objectGroup(group);
            if (!g) continue;
            for (const Value& o : g->objects) {
                std::string name = o["name"].asString();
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
    Node* loading = StudioLoader::createNode("csb/load/loading.csb");
    EXPECT_NE(loading->getChildByPath<ui::LoadingBar>("load_bg/bar"), nullptr);
    EXPECT_NE(loading->getChildByPath<ui::Text>("tip_text"), nullptr);
    EXPECT_NE(StudioLoader::createNode("csb/za/tips.csb")->getChildByPath<ui::Text>("Image_1/Text_1"), nullptr);
    EXPECT_NE(StudioLoader::createNode("csb/za/levelup.csb")->getChildByPath<ui::TextAtlas>("bg_img/level_img/level_atlas"),
              nullptr);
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
