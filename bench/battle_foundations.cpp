// Cost of the battle's foundations on cached tables: one state-machine step through a rate
// group, one fighter built with its armature, one melee hit resolved with its number pop and hit
// effect.
#include "app/GameWiring.h"
#include "battle/ActorLayer.h"
#include "battle/BattleRecords.h"
#include "battle/BattleTables.h"
#include "battle/BlackActor.h"
#include "battle/BuffManager.h"
#include "battle/FightActor.h"
#include "battle/HitEffectLayer.h"
#include "battle/StateMachine.h"
#include "control/ClientLogic.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineSandbox.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>

namespace fs = std::filesystem;

namespace {

// Replaces the file's content. The temporary stream closes at the end of the statement, so the
// text is on disk before a later copy reads it.
void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// A resource root with the sample battle tables, a fighter armature and a fighter state machine
// with a rate group.
struct BattleRoot {
    // Builds the whole root in the sandbox's writable directory first and only then makes it the
    // engine's resource root. The sandbox has to outlive this object, so benchmarks declare it
    // first.
    explicit BattleRoot(eng::EngineSandbox& sandbox) {
        wireGame();
        // Read before setResourceRoot replaces it below, because the sample tables and the hit
        // effect are copied from the old root.
        const std::string res = eng::FileUtils::getInstance().getResourceRoot();
        root = sandbox.writableDir() / "res";
        fs::create_directories(root / "data");
        for (const char* t : {"tarpu_fighter.json", "tarpu_skill.json", "tarpu_skillTag.json", "tarpu_buff.json"})
            fs::copy_file(fs::path(res) / "data" / t, root / "data" / t, fs::copy_options::overwrite_existing);
        fs::create_directories(root / "actor");
        fs::copy_file(fs::path(res) / "actor/effect_hit2.ExportJson", root / "actor/effect_hit2.ExportJson",
                      fs::copy_options::overwrite_existing);
        const fs::path sm = root / "data/statemachine";
        write(sm / "hero_Event.json", R"([{"ID":1,"eventLib":"EVENT_IDLE","value":0,"animName":"wait"},
            {"ID":2,"eventLib":"EVENT_ATTACK1","value":101,"animName":"attack1"},
            {"ID":3,"eventLib":"EVENT_MOVE","value":102,"animName":"run"},
            {"ID":4,"eventLib":"EVENT_HEADHURT","value":103,"animName":"hurt"}])");
        write(sm / "hero_State.json", R"([{"ID":1,"stateLib":"IDLE","value":0},{"ID":2,"stateLib":"RUN","value":1},
            {"ID":3,"stateLib":"ATTACK","value":3},{"ID":4,"stateLib":"HURT","value":9}])");
        // The two flows out of IDLE differ: the attack has index 1, while the move has index 4097
        // and is the one BM_StateMachineRateStep drives through the rate group.
        write(sm / "hero_Flow.json", R"([{"ID":1,"state":"IDLE","event":"EVENT_MOVE","index":4097},
            {"ID":2,"state":"IDLE","event":"EVENT_ATTACK1","index":1}])");
        write(sm / "hero_Data.json", R"([{"ID":1,"nextstate":"IDLE","nextaction":"EVENT_IDLE","flag":0},
            {"ID":2,"nextstate":"ATTACK","nextaction":"EVENT_ATTACK1","flag":0},
            {"ID":3,"nextstate":"RUN","nextaction":"EVENT_MOVE","flag":0}])");
        // The three rows share index 1 and their rates add up to 30 + 30 + 40 = 100. Their flow is
        // not an ID of the data rows, since it can be 0 and those IDs start at 1.
        write(sm / "hero_Rate.json", R"([{"ID":1,"index":1,"rate":30,"flow":0},{"ID":2,"index":1,"rate":30,"flow":2},
            {"ID":3,"index":1,"rate":40,"flow":0}])");
        // The monster's machine is a copy of the hero's under another name, so the hero files must
        // be complete by now.
        for (const char* name : {"monster_melee"})
            for (const char* part : {"_Event.json", "_State.json", "_Flow.json", "_Data.json", "_Rate.json"})
                fs::copy_file(sm / (std::string("hero") + part), sm / (std::string(name) + part),
                              fs::copy_options::overwrite_existing);
        std::string bones = R"({"name":"root"},{"name":"OriginPoint","parent":"root"},{"name":"localPoint","parent":"root"},
            {"name":"HeadHurtPoint","parent":"root","x":0,"y":180},{"name":"WaistHurtPoint","parent":"root","x":0,"y":100},
            {"name":"bullet","parent":"root","x":70,"y":90})";
        // Ten more bones give the armature some bulk: i = 3 adds b3 at x 5, y 30. The leading
        // comma continues the list begun above.
        for (int i = 0; i < 10; ++i)
            bones += R"(,{"name":"b)" + std::to_string(i) + R"(","parent":"root","x":5,"y":)" + std::to_string(10 * i) + "}";
        const std::string movements = R"([{"name":"wait","frames":30,"loop":true},{"name":"run","frames":20,"loop":true},
            {"name":"hurt","frames":12},{"name":"attack1","frames":20,"events":[{"frame":2,"text":"startAttack,attackTag1"}]}])";
        // Both armatures get the same bones and movements and differ only in name.
        for (const char* name : {"hero_knight", "mon_goblin"})
            write(root / "actor" / (std::string(name) + ".ExportJson"),
                  std::string(R"({"format":"varno-armature","version":1,"armatures":[{"name":")") + name +
                      R"(","size":[160,220],"bones":[)" + bones + R"(],"movements":)" + movements + "}]}");
        // The root changes before the purge, so tables cached from the earlier root are dropped
        // and the next read finds the files written here.
        eng::FileUtils::getInstance().setResourceRoot(root.string());
        purgeBattleTablesForTests();
    }
    ~BattleRoot() { purgeBattleTablesForTests(); }
    fs::path root;
};

// A small concrete FightActor whose kind is chosen by the caller, so one class stands in for both
// the hero and the monster.
class BenchFighter : public FightActor {
public:
    // A failed allocation leaves f null, and the && then skips init(), so finishCreate receives
    // null and false.
    static BenchFighter* create(FighterKind kind) {
        auto* f = new (std::nothrow) BenchFighter(kind);
        return eng::finishCreate(f, f && f->init());
    }
    [[nodiscard]] FighterKind getKind() const override { return m_kind; }
    // The fight data goes first, so the steps after it find a BlackActor already installed.
    void setupData(int id) override {
        initFightData(id);
        initViewRes();
        initFightState();
        addBuffManager();
    }
    // Fills the record completely before handing it over. The hit-down value is read while r still
    // owns the record, since r is null after the move; the current and the full value start equal.
    void initFightData(int id) override {
        auto r = std::make_unique<BlackActor>();
        r->readFile(id, BlackActor::kFighterFile);
        r->initPlayerData();
        r->calSkillDis();
        m_deHitDownVal = m_currHitDownVal = r->getDeHitDownVal();
        setBlackActor(std::move(r));
    }
    // Needs the BlackActor that setupData installs, so it must not be called on a fighter that was
    // only created.
    void setHp(float hp) override { getBlackActor()->setHp(hp); }

private:
    explicit BenchFighter(FighterKind kind) : m_kind(kind) {}
    FighterKind m_kind;
};

void BM_StateMachineRateStep(benchmark::State& state) {
    eng::EngineSandbox sandbox;
    BattleRoot root(sandbox);
    StateMachine sm;
    sm.loadFromFile("data/statemachine/hero");
    // Looked up once outside the loop, so the search by name is not part of the measured step.
    const int move = sm.findEventVal("EVENT_MOVE");
    int taken = 0;
    for (auto _ : state) {
        // Each iteration starts again from state 0, IDLE, so the outcome of the previous step does
        // not change what is measured.
        sm.changeState(0, move);
        sm.nextState();
        // Counting the actions gives the step a result that is used, which together with
        // DoNotOptimize keeps the compiler from discarding it.
        taken += sm.getNextAction() != -1;
    }
    benchmark::DoNotOptimize(taken);
}
BENCHMARK(BM_StateMachineRateStep);

void BM_FighterBuild(benchmark::State& state) {
    eng::EngineSandbox sandbox;
    BattleRoot root(sandbox);
    ActorLayer* layer = ActorLayer::create();
    sandbox.scene()->addChild(layer);
    {
        // This fighter never joins the layer; it exists so that the first timed build finds warm
        // caches like the later ones.
        BenchFighter* warm = BenchFighter::create(FighterKind::Hero);
        warm->setupData(1001);  // parses and caches the tables and the armature data
    }
    int n = 0;
    for (auto _ : state) {
        BenchFighter* f = BenchFighter::create(FighterKind::Hero);
        f->setupData(1001);
        layer->addChild(f);
        // Built fighters pile up on the layer, so after every 256th they are removed and one
        // sandbox step lets them be released, both with the timer paused. This bounds memory
        // however many iterations run.
        if (++n % 256 == 0) {
            state.PauseTiming();
            layer->removeAllChildren();
            sandbox.step();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FighterBuild);

// Resolves the same hit over and over: one hero, one monster 100 units away at the same height,
// and one open attack, with the hurt handler called directly rather than through the dispatcher.
void BM_MeleeHit(benchmark::State& state) {
    eng::EngineSandbox sandbox;
    BattleRoot root(sandbox);
    ClientLogic::instance()->setForwardHook([](const char*, const void*, std::size_t) { return true; });
    ActorLayer* layer = ActorLayer::create();
    sandbox.scene()->addChild(layer);
    layer->fillHitEffect();
    BenchFighter* hero = BenchFighter::create(FighterKind::Hero);
    hero->setupData(1001);
    hero->setPosition(300.f, 120.f);
    layer->addChild(hero);
    layer->setHero(hero);
    BenchFighter* m = BenchFighter::create(FighterKind::Monster);
    m->setupData(2001);
    m->setPosition(400.f, 120.f);
    layer->addChild(m);
    // The effect node is set up per monster, which is why it is added again after the periodic
    // clearing below.
    layer->addActorHitEffect(m);
    hero->useSkill(hero->getBlackActor()->getSelSkill(0));
    // Fed by hand in the form of attack1's event at frame 2, with attackHead added, so the hit
    // does not wait for the armature to play up to that frame.
    hero->onFrameEvent(nullptr, "startAttack,attackTag1,attackHead", 0, 0);
    // Both events carry plain pointers, this one to rec and the reset to the hero, so rec must
    // live as long as the loop reuses them.
    __HURT_EVENT rec{hero, m};
    eng::EventCustom hurt("monster_parse_hurt", &rec);
    eng::EventCustom reset("hero_reset_punchtag", hero);
    int n = 0;
    for (auto _ : state) {
        // The reset precedes every hit because the attack and its tag stay the same throughout.
        m->resetPunchTag(&reset);
        // Restored each time, so damage cannot add up over many iterations and kill the monster.
        m->getBlackActor()->setHp(1e9f);
        m->parseHurtEvent(&hurt);
        // Clearing the effect layer takes the monster's own effect with the number pops, so it is
        // put back before timing resumes.
        if (++n % 32 == 0) {  // about the pops alive in a busy second
            state.PauseTiming();
            layer->getHitEffeLayer()->removeAllChildren();
            layer->addActorHitEffect(m);
            hero->stopAllActions();
            sandbox.step();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_MeleeHit);

} // namespace

BENCHMARK_MAIN();
