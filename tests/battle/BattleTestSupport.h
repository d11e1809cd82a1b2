#pragma once
// Shared set-up of the battle tests: a clean engine whose resource root is the battle fixtures
// (tests/fixtures/battle), the battle's table caches forgotten between cases, and a small
// fighter built the way the fighter classes build theirs.
#include "app/GameWiring.h"
#include "battle/ActorLayer.h"
#include "battle/BattleTables.h"
#include "battle/BlackActor.h"
#include "battle/BuffManager.h"
#include "battle/FightActor.h"
#include "battle/HitEffectLayer.h"
#include "battle/ZKCamera.h"
#include "control/ClientLogic.h"
#include "services/GameReader.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace battletest {

inline std::string fixtureRoot() { return std::string(VARNO_TEST_DATA) + "/battle"; }

// Puts the sample game's own state-machine tables of name in the table cache, so fixture
// fighters whose record names them play on the real tables. False when a file does not read.
inline bool useSampleStateMachine(const std::string& name) {
    for (const char* suffix : {"_Event.json", "_State.json", "_Flow.json", "_Data.json", "_Rate.json"}) {
        auto doc = std::make_unique<rapidjson::Document>();
        if (!GameReader::readData(eng::sampleResourceRoot() + "/data/statemachine/" + name + suffix, *doc)) return false;
        GameReader::docPool["data/statemachine/" + name + suffix] = std::move(doc);
    }
    return true;
}

// A fighter of a chosen kind, set up from the fixture tables: record, armature, state machine
// and buff manager. Its value setters write the record (hp and mp clamped like a monster's).
class TestFighter : public FightActor {
public:
    static TestFighter* create(FighterKind kind = FighterKind::Other) {
        auto* f = new (std::nothrow) TestFighter(kind);
        return eng::finishCreate(f, f && f->init());
    }
    [[nodiscard]] FighterKind getKind() const override { return m_kind; }
    void setupData(int id) override {
        initFightData(id);
        initViewRes();
        initFightState();
        addBuffManager();
    }
    void initFightData(int id) override {
        auto record = std::make_unique<BlackActor>();
        record->readFile(id, BlackActor::kFighterFile);
        if (m_kind == FighterKind::Hero) {
            const int pets[3] = {3001, 3002, 0};
            record->initSkills(4001, pets);
        } else {
            record->initPlayerData();
        }
        record->calSkillDis();
        m_deHitDownVal = record->getDeHitDownVal();
        m_currHitDownVal = record->getDeHitDownVal();
        if (m_kind == FighterKind::Hero) m_bHero = true;
        setBlackActor(std::move(record));
    }
    void setHp(float hp) override { getBlackActor()->setHp(hp); }
    void setMaxHp(float hp) override { getBlackActor()->setMaxHp(hp); }
    void setMp(float mp) override { getBlackActor()->setMp(std::clamp(mp, 0.f, getBlackActor()->getMaxMp())); }
    void useAp(float ap) override {
        if (ap > 0.f) getBlackActor()->setAp(std::max(0.f, getBlackActor()->getAp() - ap));
    }
    void setGhost(float g) override { getBlackActor()->setGhost(std::clamp(g, 0.f, getBlackActor()->getMaxGhost())); }
    void addAv(float av) override { getBlackActor()->setAV(getBlackActor()->getAV() + av); }
    void exitState(int state) override { journal.push_back("exit " + std::to_string(state) + " in " + std::to_string(currState)); }
    void enterState(int state) override { journal.push_back("enter " + std::to_string(state) + " in " + std::to_string(currState)); }
    void doFlag(int flag) override { flags.push_back(flag); }
    // Heroes hear "hero_parse_hurt" and the monsters' resets; everyone else the monsters' side.
    void addHurtListener() override {
        auto& d = eng::Director::getInstance().getEventDispatcher();
        const bool hero = m_kind == FighterKind::Hero;
        d.addCustomEventListener(hero ? "hero_parse_hurt" : "monster_parse_hurt",
                                 [this](eng::EventCustom* e) { parseHurtEvent(e); });
        d.addCustomEventListener(hero ? "monster_reset_punchtag" : "hero_reset_punchtag",
                                 [this](eng::EventCustom* e) { resetPunchTag(e); });
    }
    void dispatchResetPunchTag() override {
        eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent(
            m_kind == FighterKind::Hero ? "hero_reset_punchtag" : "monster_reset_punchtag", this);
    }

    std::vector<std::string> journal;
    std::vector<int> flags;

private:
    explicit TestFighter(FighterKind kind) : m_kind(kind) {}
    FighterKind m_kind;
};

// One motion frame of a fighter from x 500: what it is doing and how the last blow left it.
struct MotionFrame {
    const char* why = "";
    int state = 0;
    const char* action = "";  // an event of its tables, played first
    int chatter = 0;          // shake frames left
    bool stiff = false;       // hurt-stiff
    bool flipped = false;
    bool fixed = false;
    int dir = 0;
    float hurtSpeed = 0.f;
    float lieSpeed = 0.f;
    float x = 500.f;          // logical and node x after the frame
};

// Puts f in the frame's situation at x 500, runs its motion step and checks where it stands.
inline void expectMotionFrame(FightActor* f, const MotionFrame& c) {
    SCOPED_TRACE(c.why);
    f->changeState(0);
    f->changeActionWithName(f->getStateMachine()->findEventVal(c.action));
    f->setCurrState(c.state);
    f->setPosition(500.f, 120.f);
    f->setPosX(500.f);
    f->setFlipX(c.flipped);
    f->setDir(c.dir);
    f->startMove();
    f->setIsFix(c.fixed);
    f->setChatterCount(c.chatter);
    f->setChatterStep(0);
    f->setHurtMoveSpeed(c.hurtSpeed);
    f->setLieShockSpeed(c.lieSpeed);
    if (c.stiff) f->startHurtStiff(10.f);
    else f->DeStiff();
    f->updateAI();
    EXPECT_FLOAT_EQ(f->getPosX(), c.x);
    EXPECT_FLOAT_EQ(f->getPositionX(), c.x);
}

class BattleTest : public eng::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        wireGame();  // the controller reaches the game through the wiring the program uses
        eng::FileUtils::getInstance().setResourceRoot(fixtureRoot());
        purgeBattleTablesForTests();
        resetCamera();
        // The combo requests reach the controller; keep them here instead of the battle logic.
        ClientLogic::instance()->setForwardHook([this](const char* target, const void* arg, std::size_t size) {
            forwarded.emplace_back(target);
            if (arg && size >= 8) forwardedValues.push_back(static_cast<const std::int32_t*>(arg)[1]);
            return true;
        });
    }
    void TearDown() override {
        FightActor::setScreenFrontLayerSource({});
        EngineFixture::TearDown();
        purgeBattleTablesForTests();
        resetCamera();
    }
    static void resetCamera() {
        ZKCamera::bShake = false;
        ZKCamera::shakeRange = 0.f;
        ZKCamera::shakeDuration = 0;
        ZKCamera::flashCount = 0;
    }

    // A fighter set up from row id, placed at x on the ground of the actor layer (made on first use).
    TestFighter* addFighter(int id, FighterKind kind, float x) {
        auto* f = TestFighter::create(kind);
        f->setupData(id);
        f->setPosition(x, 120.f);
        f->setPosX(x);
        f->setPosY(120.f);
        layer()->addChild(f);
        if (layer()->getHitEffeLayer()) layer()->addActorHitEffect(f);
        f->addHurtListener();
        return f;
    }
    ActorLayer* layer() {
        if (!m_layer) {
            m_layer = ActorLayer::create();
            scene()->addChild(m_layer);
            m_layer->fillHitEffect();
        }
        return m_layer;
    }
    // The first lrand48() after srand48(seed); the generator is left seeded with seed again.
    static long firstRoll(long seed) {
        srand48(seed);
        const long r = lrand48();
        srand48(seed);
        return r;
    }

    std::vector<std::string> forwarded;
    std::vector<std::int32_t> forwardedValues;

private:
    ActorLayer* m_layer = nullptr;
};

} // namespace battletest
