/*
 * Builds the layers of a battle and fills them from records that arrive as named events. init
 * stacks the layers and prepares a hidden cover, onEnter registers the handlers, and showLoad
 * brings the cover up. The set-up handlers count on the core's loading order: effects go over the
 * pictures already in their layers, and the monster step asks the actor layer whether an opponent
 * was set. showFight ends the loading: it drops the cover, adds the camera, fills the UI, starts
 * the actor layer and reports back to the core. The handlers share the layers and m_hero, but open
 * the map file anew from the path in their record.
 */
#include "battle/GameScene.h"

// Index: creation and layers | listeners | loading records | showing the fight

#include "battle/ActorLayer.h"
#include "battle/BlackActor.h"
#include "battle/Bullet.h"
#include "battle/Colossus.h"
#include "battle/Gear.h"
#include "battle/Guardian.h"
#include "battle/Hero.h"
#include "battle/Skill.h"
#include "battle/ZKCamera.h"
#include "widgets/BattleUiSupport.h"
#include "battle/ui/GameUILayer.h"
#include "widgets/StoryOverlays.h"
#include "control/E2LProtocol.h"
#include "services/GameUtils.h"
#include "control/L2EProtocol.h"
#include "services/StringData.h"
#include "services/TimeUtil.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/map/TmxMap.h"
#include "engine/map/TmxMapNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/StudioLoader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>
#include <utility>

namespace {

// The tip is drawn as a remainder of this count, so the string table needs the keys load_tip0 to
// load_tip19.
constexpr int kTipCount = 20;
// Far above the other children of the scene, which are added without a z of their own, so the
// cover hides them while loading.
constexpr int kCoverZ = 999;
constexpr eng::Color3B kAfterimageTint{106, 113, 209};
constexpr int kHeroZ = 99;
// Both lie under the hero's 99, and the copy that trails less lies over the one that trails more.
constexpr int kAfterimageZ[2] = {98, 97};
constexpr std::uint8_t kAfterimageOpacity[2] = {180, 100};
// Indexes into m_history, one for each afterimage. The history must therefore hold at least six
// steps, 0 to 5.
constexpr int kAfterimageStep[2] = {2, 5};
constexpr float kGuardianOffset = 100.f;
constexpr float kColossusOffset = 110.f;
constexpr float kHeroGhost = 3.f;

eng::Size windowSize() { return GameUtils::winSize; }

// Reads the record attached to an event, or null for a null event. The cast makes no check, so T
// must be the type the sender attaches under that event name.
template <typename T>
const T* recordOf(eng::EventCustom* event) {
    return event ? static_cast<const T*>(event->getUserData()) : nullptr;
}

// The returned pointer leads into the given map, so it is good only while that map lives and stays
// unchanged. Null means the key is absent, which the three readers below turn into 0 or an empty
// string.
const eng::Value* field(const eng::ValueMap& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &it->second;
}
// An object without the key reads as 0, the same as one that says 0, so a missing "x" places
// things at the left edge.
float floatOf(const eng::ValueMap& object, const char* key) {
    const eng::Value* v = field(object, key);
    return v ? v->asFloat() : 0.f;
}
int intOf(const eng::ValueMap& object, const char* key) {
    const eng::Value* v = field(object, key);
    return v ? v->asInt() : 0;
}
std::string textOf(const eng::ValueMap& object, const char* key) {
    const eng::Value* v = field(object, key);
    return v ? v->asString() : std::string();
}

// The objects of a group of the map, or none when the group is absent.
const eng::ValueVector& objectsOf(const eng::TmxMap* map, const char* group) {
    // Static, so the reference returned for a missing map or group stays valid after the call. A
    // group that was found belongs to the map, so the caller has to keep the map open while it
    // reads the objects.
    static const eng::ValueVector none;
    const eng::TmxObjectGroup* g = map ? map->objectGroup(group) : nullptr;
    return g ? g->objects : none;
}

void loadArmatureData(const std::string& name) {
    eng::ArmatureDataManager::getInstance().addArmatureFileInfo(GameUtils::format("actor/%s.ExportJson", name.c_str()));
}

// Looks up the armature name of a fighter and loads its data ahead of use. When the lookup leaves
// the name empty, nothing is loaded.
void preloadFighterRes(int fighterId) {
    std::string res;
    BlackActor::getActorRes(fighterId, BlackActor::kFighterFile, res);
    if (!res.empty()) loadArmatureData(res);
}

// Places a fighter on the ground line at x, logical position included.
void standAt(FightActor* actor, float x) {
    // The anchor is the bottom centre, so x is the middle of the body and the feet rest on the
    // ground line.
    actor->setAnchorPoint({0.5f, 0.f});
    actor->setPosX(x);
    actor->setPosY(GameScene::kGroundY);
    actor->setPosition(x, GameScene::kGroundY);
}

} // namespace

// ---- creation and layers ----------------------------------------------------------------------

GameScene* GameScene::create() {
    // The nothrow form yields null when memory runs out, and the test before init() keeps init
    // from being called on that null.
    auto* scene = new (std::nothrow) GameScene();
    return eng::finishCreate(scene, scene != nullptr && scene->init());
}

// The layer source and the listeners hold this scene's pointer, so both are taken back before the
// object goes. The armature data and the director's cache are dropped after that; when there is no
// director left, the purge is skipped.
GameScene::~GameScene() {
    FightActor::setScreenFrontLayerSource({});
    for (eng::ListenerId& id : m_listeners) battleui::unlisten(id);
    m_listeners.clear();
    eng::ArmatureDataManager::getInstance().clear();
    if (eng::Director* director = eng::Director::peekInstance()) director->purgeCachedData();
}

bool GameScene::init() {
    if (!eng::Scene::init()) return false;
    m_state = kStateNone;
    m_savedState = kStateNone;
    const eng::Size w = windowSize();

    m_backLayer = eng::Layer::create();
    m_midLayer = eng::Layer::create();
    m_flashLayer = eng::LayerColor::create(eng::Color4B{128, 128, 128, 255});
    m_actorLayer = ActorLayer::create();
    m_screenFrontLayer = eng::Layer::create();
    m_frontLayer = eng::Layer::create();
    m_weatherLayer = eng::Layer::create();
    m_uiLayer = GameUILayer::create();
    m_loadCover = eng::LayerColor::create(eng::Color4B{0, 0, 0, 255});
    m_plotTip = PlotTip::create();
    // Tested together before the first one is added, so the handlers can use the layers without
    // null tests. The cover is the exception, because showFight removes it and clears its pointer.
    if (!m_backLayer || !m_midLayer || !m_flashLayer || !m_actorLayer || !m_screenFrontLayer || !m_frontLayer ||
        !m_weatherLayer || !m_uiLayer || !m_loadCover || !m_plotTip)
        return false;

    // From here on the layers are added back to front: with equal z the one added later covers the
    // earlier ones, so moving a line changes what hides what.
    addChild(m_backLayer);
    addChild(m_midLayer);
    m_flashLayer->setVisible(false);
    addChild(m_flashLayer);
    addChild(m_actorLayer);
    m_screenFrontLayer->setAnchorPoint({0.5f, 0.5f});
    m_screenFrontLayer->setPosition(w.width / 2.f, w.height / 2.f);
    addChild(m_screenFrontLayer);
    addChild(m_frontLayer);
    addChild(m_weatherLayer);
    addChild(m_uiLayer);
    addChild(m_loadCover, kCoverZ);

    buildLoadingCover();

    // Built at once but kept hidden until showLoad asks for it.
    m_loadCover->setVisible(false);
    m_plotTip->setPosition(w.width * 0.5f, w.height - 200.f);
    m_plotTip->setVisible(false);
    addChild(m_plotTip);

    // The fighters' "screenFrontEffect" lands on our screen-front layer while we live.
    FightActor::setScreenFrontLayerSource([this] { return getscrFrtLayer(); });
    scheduleUpdate();
    return true;
}

// Fills the cover with a background, the bar and a random tip. It needs m_loadCover to exist, and
// it sets m_loadingBar, which showLoad and updateLoad move later.
void GameScene::buildLoadingCover() {
    battleui::swallowTouches(m_loadCover);
    const eng::Size w = windowSize();

    // Stretched in width only, so a wide window shows no black sides.
    eng::Sprite* bg = eng::Sprite::create("ui/load/loadingbg.png");
    if (bg) {
        const float imageWidth = bg->getContentSize().width;
        // A 1000 wide picture in a 1250 wide window is scaled by 1.25. In an 800 wide window the
        // ratio would be 0.8 and is held at 1, so the picture is never shrunk. The width test
        // keeps a zero out of the division.
        if (imageWidth > 0.f) bg->setScaleX(std::max(w.width / imageWidth, 1.f));
        bg->setPosition(w.width / 2.f, w.height / 2.f);
        m_loadCover->addChild(bg);
    }

    eng::Node* layout = eng::StudioLoader::createNode("csb/load/loading.csb");
    layout->setAnchorPoint({0.5f, 0.5f});
    layout->setPosition(w.width / 2.f, w.height / 2.f);
    m_loadCover->addChild(layout);
    // If the layout lacks the bar, the pointer stays null and loading goes on without a progress
    // display, as its users test it first.
    m_loadingBar = layout->getChildByPath<eng::ui::LoadingBar>("load_bg/bar");
    if (m_loadingBar) m_loadingBar->setPercent(0.f);
    else eng::log("GameScene: csb/load/loading.csb has no load_bg/bar");

    // Reseeded from the game's clock, so a run with a fixed clock draws the same tip.
    ::srand48(static_cast<long>(TimeUtil::get_system_tick_s()));
    // The remainder lies between 0 and 19: a draw of 47 gives 7 and so the key "load_tip7".
    m_tipNumber = static_cast<int>(std::labs(::lrand48()) % kTipCount);
    if (auto* tip = layout->getChildByName<eng::ui::Text>("tip_text"))
        tip->setString(StringData::shared()->stringFromKey(GameUtils::format("load_tip%d", m_tipNumber)));
    else
        eng::log("GameScene: csb/load/loading.csb has no tip_text");
}

eng::Node* GameScene::getscrFrtLayer() const { return m_screenFrontLayer; }

// Puts the scene into the loading state, with the bar at 0 and the music stopped. After showFight
// has dropped the cover, a further call finds no cover or bar to show and changes just the state
// and the music.
void GameScene::showLoad() {
    m_state = kStateLoading;
    if (m_loadCover) m_loadCover->setVisible(true);
    if (m_loadingBar) m_loadingBar->setPercent(0.f);
    eng::Audio::getInstance().stopBackgroundMusic();
}

// ---- listeners --------------------------------------------------------------------------------

void GameScene::onEnter() {
    eng::Scene::onEnter();
    // A scene can be entered more than once. The test keeps a second entry from registering every
    // handler twice, which would run each of them twice for one event, and from adding a second
    // bullet manager.
    if (m_listeners.empty()) registerListeners();
}

void GameScene::registerListeners() {
    using Handler = void (GameScene::*)(eng::EventCustom*);
    // The size is fixed by kListenerCount, which has to change with the rows: one row too many
    // does not compile, and one too few leaves an entry with a null name and a null handler.
    static const std::pair<const char*, Handler> kHandlers[kListenerCount] = {
        {"UPDATE_LOAD_STAGE", &GameScene::updateLoad},
        {"SHOW_FIGHT", &GameScene::showFight},
        {"UNLOCK_VIEW", &GameScene::unlockViewWindow},
        {"SETUP_TMX_MAP", &GameScene::setupTmxMap},
        {"SETUP_TMX_MAP_EFFECT", &GameScene::setupTmxEffect},
        {"SETUP_HERO", &GameScene::setupHero},
        {"SETUP_WITNESS", &GameScene::setupWitness},
        {"SETUP_OPPONENT", &GameScene::setupOpponent},
        {"PRELOAD_MONSTER_RES", &GameScene::preloadMonsterRes},
        {"STAGE_VICTORY", &GameScene::stageVictory},
        {"STAGE_FAIL", &GameScene::stageFail},
        {"SHOW_REVIVE", &GameScene::showRevive},
        {"FIGHT_REVIVE", &GameScene::revive},
        {"STAGE_TIME_OVER", &GameScene::stageTimeOver},
        {"PAUSE_FIGHT", &GameScene::pauseFight},
        {"RESUME_FIGHT", &GameScene::resumtFight},
        {"ARENA_VICTORY", &GameScene::arenaVictory},
        {"ARENA_FAIL", &GameScene::arenaFail},
        {"START_PLOT", &GameScene::startPlot},
        {"SHOW_DIALOG", &GameScene::showDialog},
        {"COMPLETE_PLOT", &GameScene::completePlot},
        {"UPDATE_EXP", &GameScene::updateExp},
        {"SHOW_WARNING", &GameScene::showWarning},
    };
    // The lambda outlives the loop, so h takes its own copy of the member pointer. The ids
    // collected here are what the destructor uses to unlisten.
    for (const auto& [name, handler] : kHandlers)
        m_listeners.push_back(battleui::listen(name, [this, h = handler](eng::EventCustom* e) { (this->*h)(e); }));

    // Created here rather than in init, so the guard in onEnter covers it too.
    m_bulletManager = BulletManager::create();
    if (m_bulletManager) addChild(m_bulletManager);
}

// ---- loading records --------------------------------------------------------------------------

void GameScene::updateLoad(eng::EventCustom* event) {
    const auto* msg = recordOf<__L2E_UPDATE_LOAD_STAGE>(event);
    // A total of zero or less would spoil the division below, and the bar is null once the fight
    // is shown or when the layout has none.
    if (!msg || !m_loadingBar || msg->total <= 0) return;
    // The factor 100.0 makes this a floating-point division: 3 steps of 8 give 37.5, not 37.
    m_loadingBar->setPercent(static_cast<float>(msg->done * 100.0 / msg->total));
}

void GameScene::setupTmxMap(eng::EventCustom* event) {
    const auto* msg = recordOf<__L2E_SETUP_TMX_MAP>(event);
    if (!msg) return;
    const auto map = eng::TmxMap::open(msg->mapFile);
    if (!map) return;
    for (const eng::Value& v : objectsOf(map.get(), "map")) {
        const eng::ValueMap& object = v.asValueMap();
        // The object's gid names its picture: it must equal the first gid of a tileset, whose
        // image is then used. An object that matches no tileset is skipped.
        const eng::TmxTileset* set = map->tilesetWithFirstGid(intOf(object, "gid"));
        if (!set) continue;
        const std::string name = textOf(object, "name");
        // The name picks both the layer that gets the sprite and the member that remembers it. If
        // a name occurs twice, both pictures are drawn and the member keeps the later one.
        eng::Layer* layer = nullptr;
        eng::Sprite** image = nullptr;
        if (name == "back") {
            layer = m_backLayer;
            image = &m_backImage;
        } else if (name == "mid") {
            layer = m_midLayer;
            image = &m_midImage;
        } else if (name == "front") {
            layer = m_frontLayer;
            image = &m_frontImage;
        } else {
            continue;
        }
        eng::Sprite* sprite = eng::Sprite::create("scene/" + set->imageSource);
        if (!sprite) continue;
        // With the anchor in the corner, the object's x and y are the lower left of the picture,
        // not its middle.
        sprite->setAnchorPoint({0.f, 0.f});
        sprite->setPosition(floatOf(object, "x"), floatOf(object, "y"));
        layer->addChild(sprite);
        *image = sprite;
    }
    // The map's own layers (the ground and the walls) move with the fighters: over the mid picture,
    // under the mid effects that come next. Its "map" objects are the pictures above, so the map
    // node leaves its objects out.
    if (!map->tileLayers().empty() || !map->imageLayers().empty()) {
        // Splits off the folder of the map file: "scene/a.tmx" gives "scene", and a path without a
        // slash gives an empty folder.
        const auto slash = msg->mapFile.find_last_of('/');
        auto* layers = eng::TmxMapNode::create(map, slash == std::string::npos ? std::string() : msg->mapFile.substr(0, slash));
        layers->setDrawsObjects(false);
        m_midLayer->addChild(layers);
    }
}

void GameScene::setupTmxEffect(eng::EventCustom* event) {
    const auto* msg = recordOf<__L2E_SETUP_TMX_MAP_EFFECT>(event);
    if (!msg) return;
    const auto map = eng::TmxMap::open(msg->mapFile);
    if (!map) return;
    // Pairs each object group with the layer that takes its effects. A group missing from the map
    // reads as empty and adds nothing.
    const std::pair<const char*, eng::Layer*> groups[] = {
        {"backeffect", m_backLayer}, {"mideffect", m_midLayer}, {"fronteffect", m_frontLayer}};
    for (const auto& [group, layer] : groups) {
        for (const eng::Value& v : objectsOf(map.get(), group)) {
            const eng::ValueMap& object = v.asValueMap();
            const std::string type = textOf(object, "type");
            const std::string name = textOf(object, "name");
            if (type == "particle") {
                auto* particle = eng::ParticleSystem::create(GameUtils::format("Particle/%s.plist", name.c_str()));
                if (!particle) continue;
                particle->setPosition(floatOf(object, "x"), floatOf(object, "y"));
                particle->setPositionType(eng::ParticleSystem::PositionType::Grouped);
                layer->addChild(particle);
            } else if (type == "armature") {
                // The armature is created by name from this data, so the load has to come first.
                loadArmatureData(name);
                eng::Armature* armature = eng::Armature::create(name);
                // Halved as integers: a 75-high effect sits 37 x 3 above its object.
                const int halfWidth = intOf(object, "width") / 2;
                const int halfHeight = intOf(object, "height") / 2;
                armature->setPosition(floatOf(object, "x") + static_cast<float>(halfWidth),
                                      floatOf(object, "y") + static_cast<float>(halfHeight * 3));
                armature->getAnimation()->playWithIndex(0);
                layer->addChild(armature);
            }
        }
    }
}

void GameScene::setupHero(eng::EventCustom* event) {
    const auto* msg = recordOf<__L2E_SETUP_HERO>(event);
    if (!msg) return;
    const auto map = eng::TmxMap::open(msg->mapFile);
    // A map that failed to open gives an empty list here, so it ends in the same "no hero" branch
    // as a map without a born place.
    const eng::ValueVector& doors = objectsOf(map.get(), "door");
    int borns = 0;
    float bornX = 0.f;
    for (const eng::Value& v : doors) {
        const eng::ValueMap& object = v.asValueMap();
        if (textOf(object, "name") != "born") continue;
        if (++borns == 1) bornX = floatOf(object, "x");
    }
    // The hero is born only where the map says; without exactly one place there is no hero, and
    // nothing that follows one.
    if (borns != 1) {
        eng::log("GameScene: %s has %d \"born\" objects in \"door\", no hero", msg->mapFile.c_str(), borns);
        return;
    }
    // The order counts: setupCompanions reads the hero that buildHero stores in m_hero, and the
    // request goes out once the hero and the companions are in place.
    buildHero(*msg, bornX);
    setupCompanions();
    battleui::sendRequest(107);
    setupTraps(msg->mapFile);
}

// Creates the hero with its afterimages and puts it into the actor layer. The values and the
// record come first, because the afterimages, the skills and the pet count are read from them.
// m_hero is set last, so a failed creation leaves it untouched, and the code that follows the hero
// tests it.
void GameScene::buildHero(const __L2E_SETUP_HERO& msg, float bornX) {
    // The whole history starts at the born point, so the afterimages have a valid place before the
    // hero has made a step.
    for (HeroStep& step : m_history) step = HeroStep{{bornX, kGroundY}, false, {}, false};

    Hero* hero = Hero::create();
    if (!hero) return;
    hero->setupData(msg.fighterId);
    hero->setupValues(msg.hp, msg.attack, msg.defence, msg.crit, msg.deCrit);
    BlackActor* record = hero->getBlackActor();

    if (record) {
        for (std::size_t i = 0; i < m_afterimages.size(); ++i) {
            // The copies use the resource name and the scale of the hero's own record, so they
            // match its shape; only tint, opacity, depth and place differ.
            eng::Armature* copy = eng::Armature::create(record->getResName());
            copy->setScale(record->getScaleRate());
            copy->setColor(kAfterimageTint);
            copy->setOpacity(kAfterimageOpacity[i]);
            copy->setPosition(m_history[static_cast<std::size_t>(kAfterimageStep[i])].pos);
            m_actorLayer->addChild(copy, kAfterimageZ[i]);
            m_afterimages[i] = copy;
        }
    }

    hero->addHurtListener();
    standAt(hero, bornX);
    if (record) {
        record->initPlayerData();
        // The skills are set up before calSkillDis and preloadSkillRes run below, so those two see
        // the final set, holy sword and pets included.
        record->initSkills(msg.holySwordFighterId, msg.petFighterIds);
    }
    hero->setGhost(kHeroGhost);
    if (record) record->calSkillDis();
    hero->preloadSkillRes();
    // Entries of zero or less are empty places in the list and add no buff.
    for (int buff : msg.buffs)
        if (buff > 0) hero->addSingleBUff(true, buff, 100);

    int petCount = record ? record->getPetCount() : 0;
    // The listeners get the address of a local variable, so they must read the count during the
    // dispatch and not keep the pointer. Without a record the count sent is 0.
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent("UPDATE_PET_COUNT", &petCount);

    m_actorLayer->addChild(hero, kHeroZ);
    m_actorLayer->setHero(hero);
    m_actorLayer->setPosition(0.f, 0.f);
    m_actorLayer->fillHitEffect();
    m_hero = hero;
}

void GameScene::setupCompanions() {
    const BlackActor* record = m_hero ? m_hero->getBlackActor() : nullptr;
    // Without a hero there is nobody to follow, so no companion is made.
    if (!record) return;
    // The two companions share their set-up; only the kind, the offset and the hero's slot differ.
    auto add = [this](FightActor* companion, int id, float offset, const std::function<void()>& attach) {
        companion->setupData(id);
        attach();  // the companion's man, once it has its record
        // Companions start behind the hero: with the hero at x 300, the guardian stands at 200 and
        // the colossus at 190.
        const float x = m_hero->getPosX() - offset;
        // The fight's own position and the node's drawn position are kept apart, so both have to
        // be set.
        companion->setPosX(x);
        companion->setPosY(m_hero->getPosY());
        companion->setPosition(x, m_hero->getPositionY());
        companion->preloadSkillRes();
        m_actorLayer->addChild(companion);
        m_actorLayer->addActorHitEffect(companion);
    };
    // An id of zero or less means the hero has no such companion.
    if (record->getGuardId() > 0) {
        if (Guardian* guardian = Guardian::create()) {
            add(guardian, record->getGuardId(), kGuardianOffset, [this, guardian] {
                guardian->setMan(m_hero);
                m_hero->setGuardian(guardian);
            });
        }
    }
    if (record->getColossusId() > 0) {
        if (Colossus* colossus = Colossus::create()) {
            add(colossus, record->getColossusId(), kColossusOffset, [this, colossus] {
                colossus->setMan(m_hero);
                m_hero->setColossus(colossus);
            });
        }
    }
}

// Adds a gear for each object of the "trap" group. An object without "direct" reads as 0, so its
// last argument is false; only the value 1 makes it true.
void GameScene::setupTraps(const std::string& mapFile) {
    const auto map = eng::TmxMap::open(mapFile);
    for (const eng::Value& v : objectsOf(map.get(), "trap")) {
        const eng::ValueMap& object = v.asValueMap();
        m_actorLayer->addGear(intOf(object, "actorId"), floatOf(object, "x"), floatOf(object, "y"),
                              intOf(object, "direct") == 1);
    }
}

// Walks the "door" group for the witness and its goal. The objects are taken in map order, so
// "guard" has to come before "door": a door met while there is no witness sets no target.
void GameScene::setupWitness(eng::EventCustom* event) {
    const auto* msg = recordOf<__L2E_SETUP_WITNESS>(event);
    if (!msg) return;
    const auto map = eng::TmxMap::open(msg->mapFile);
    for (const eng::Value& v : objectsOf(map.get(), "door")) {
        const eng::ValueMap& object = v.asValueMap();
        const std::string name = textOf(object, "name");
        if (name == "guard") {
            ProtectNPC* witness = ProtectNPC::create();
            if (!witness) continue;
            witness->setupData(msg->fighterId);
            witness->addHurtListener();
            standAt(witness, floatOf(object, "x"));
            m_actorLayer->addChild(witness);
            m_actorLayer->setWitness(witness);
            m_actorLayer->addActorHitEffect(witness);
            m_witness = witness;
        } else if (name == "door" && m_witness) {
            m_witness->setTargetMovePos({floatOf(object, "x"), kGroundY});
        }
    }
}

// The actor layer reads and keeps the opponent. preloadMonsterRes asks for it through getOppRobot,
// so this step has to run before that one.
void GameScene::setupOpponent(eng::EventCustom* event) { m_actorLayer->setupOpponent(event); }

void GameScene::preloadMonsterRes(eng::EventCustom* event) {
    const auto* msg = recordOf<__L2E_PRELOAD_MONSTER_RES>(event);
    if (!msg) return;
    const __OPPONENT_ROBOT opponent = m_actorLayer->getOppRobot();
    // A job other than 0 means that an opponent was set. That fighter's resources are then loaded
    // and the map's waves are left alone.
    if (opponent.job != 0) {
        preloadFighterRes(opponent.fighterId);
        return;
    }
    const auto map = eng::TmxMap::open(msg->mapFile);
    if (!map) return;
    for (const eng::TmxObjectGroup& group : map->objectGroups()) {
        // rfind with position 0 tests the beginning of the name: "wave1" and "wave12" pass,
        // "lastwave" does not.
        if (group.name.rfind("wave", 0) != 0) continue;
        for (const eng::Value& v : group.objects) preloadFighterRes(intOf(v.asValueMap(), "monId"));
    }
}

// ---- showing the fight ------------------------------------------------------------------------

std::vector<__LOCK_AREA_DATA> GameScene::lockAreas(const eng::TmxObjectGroup& group, float windowWidth) {
    std::vector<__LOCK_AREA_DATA> areas;
    for (const eng::Value& v : group.objects) {
        const eng::ValueMap& object = v.asValueMap();
        __LOCK_AREA_DATA area;
        // "left" and "right" are distances from the trigger: x 1000, left 200 and right 300 give
        // the area 800 to 1300.
        area.triggerX = floatOf(object, "x");
        area.left = area.triggerX - floatOf(object, "left");
        area.right = area.triggerX + floatOf(object, "right");
        // An area narrower than the window is widened to the left, with its right edge kept. In a
        // 960 wide window 800 to 1300 becomes 340 to 1300. The left edge stops at 0, so 300 to 800
        // becomes 0 to 800.
        if (area.right - area.left < windowWidth) {
            area.left = area.right - windowWidth;
            if (area.left <= 0.f) area.left = 0.f;
        }
        areas.push_back(area);
    }
    // An exchange sort, as the map editor leaves the objects in any order.
    for (std::size_t i = 0; i < areas.size(); ++i)
        for (std::size_t j = i + 1; j < areas.size(); ++j)
            if (areas[j].triggerX < areas[i].triggerX) std::swap(areas[i], areas[j]);
    return areas;
}

// Turns the loaded scene into a running fight. The camera and the UI are made ready first, then
// the actor layer starts, and the core is told last.
void GameScene::showFight(eng::EventCustom* event) {
    const auto* msg = recordOf<__L2E_SHOW_FIGHT>(event);
    if (!msg) return;
    const eng::Size w = windowSize();

    if (m_loadCover) {
        // The bar is a child of the cover and goes with it, so both pointers are cleared together;
        // showLoad and updateLoad test them.
        m_loadCover->removeFromParent();
        m_loadCover = nullptr;
        m_loadingBar = nullptr;
    }

    const auto map = eng::TmxMap::open(msg->mapFile);
    m_camera = ZKCamera::create();
    // Without a map the window's width stands in for the map's, so the camera still gets valid
    // bounds. The bounds are set before the camera is told where to look.
    const float mapWidth = map ? map->widthInPixels() : w.width;
    m_camera->setMapAreaWidth(mapWidth);
    m_camera->setMapAreaLeft(0.f);
    m_camera->setMapAreaRight(mapWidth);
    m_camera->focusPos(m_hero ? m_hero->getPosition() : eng::Vec2(0.f, kGroundY));
    addChild(m_camera);

    if (const eng::TmxObjectGroup* locks = map ? map->objectGroup("lock") : nullptr) {
        const std::vector<__LOCK_AREA_DATA> areas = lockAreas(*locks, w.width);
        // The areas come sorted by trigger, so lock 0 is the leftmost one and the numbers rise to
        // the right.
        for (std::size_t i = 0; i < areas.size(); ++i) m_camera->addLock(static_cast<int>(i), areas[i]);
    }

    // The record carries the word "null" as text when the stage has no weather; the music below
    // follows the same habit.
    if (msg->particleFile != "null") {
        if (auto* weather = eng::ParticleSystem::create(msg->particleFile)) {
            weather->setPosition(w.width / 2.f, w.height / 2.f);
            weather->setPositionType(eng::ParticleSystem::PositionType::Grouped);
            m_weatherLayer->addChild(weather);
        }
    }

    m_uiLayer->setTime(msg->timeLimit);
    const BlackActor* record = m_hero ? m_hero->getBlackActor() : nullptr;
    if (record) m_uiLayer->setHeroJob(record->getJob());
    m_uiLayer->setGoalText(msg->stageName);
    m_uiLayer->setupByType(msg->battleType, msg->campaignStage != 0);
    if (record) {
        // The slots 1, 2 and 9 are matched with their icon nodes. If the hero has no skill
        // selected for a slot, the node keeps the picture it had.
        const std::pair<int, eng::Node*> icons[] = {
            {1, m_uiLayer->getSkill1Sprite()}, {2, m_uiLayer->getSkill2Sprite()}, {9, m_uiLayer->getSPSprite()}};
        for (const auto& [slot, node] : icons)
            if (const Skill* skill = record->getSkill(record->getSelSkill(slot)))
                battleui::loadImage(node, GameUtils::format("ui/battle/%s", skill->geticonStr().c_str()));
        // The cover over the holy sword button is shown when the hero has no holy sword skill,
        // that is when its id is 0.
        battleui::show(m_uiLayer->getHolySwordDisable(), record->getHolySwordSkillId() == 0);
    }

    m_battleType = msg->battleType;
    m_bossTeamId = msg->bossTeam;
    // A count of 0 leaves the wave display untouched.
    if (msg->waveCount > 0) m_uiLayer->showWaveCount(msg->currWave, msg->waveCount);

    m_actorLayer->setPause(false);
    // The pause is lifted before the layer's updates begin, so its first frame already runs as
    // part of the fight.
    m_actorLayer->scheduleUpdate();
    m_state = kStateFighting;
    m_savedState = kStateFighting;

    if (!msg->music.empty() && msg->music != "null") {
        const std::string music = GameUtils::format("sound/%s", msg->music.c_str());
        eng::Audio::getInstance().preloadBackgroundMusic(music);
        eng::Audio::getInstance().playBackgroundMusic(music, true);
    }

    // E2L 12 reaches the core's startFight. It is sent after the camera, the UI and the states are
    // set, so whatever the core sends in reply meets a complete scene.
    battleui::sendRequest(12);
    __E2L_TRIGGER_OPEN_LAYER shown{.id = 106, .layerId = 5};
    battleui::sendRequest(&shown);
}
