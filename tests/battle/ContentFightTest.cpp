// The sample game's fighters really fight: on the real tables and armatures, a hero who walks up
// to a monster and holds attack kills it, and every monster, boss and trap left to itself hurts a
// hero standing near it. Broken hit windows or segments in the armatures fail here.
#include "BattleTestSupport.h"
#include "battle/Bullet.h"
#include "battle/Gear.h"
#include "battle/Hero.h"
#include "battle/Monster.h"

#include <cmath>
#include <set>

using namespace battletest;

namespace {

constexpr float kFrame = 1.f / 60.f;

class ContentFightTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        eng::FileUtils::getInstance().setResourceRoot(eng::sampleResourceRoot());
        srand48(7);
    }

    // A fresh field for each case, so nothing of an earlier fight stays on it.
    ActorLayer* field() {
        if (!m_field) {
            m_field = ActorLayer::create();
            scene()->addChild(m_field);
            m_field->fillHitEffect();
            m_field->setPause(false);
            m_field->scheduleUpdate();
            m_field->addChild(BulletManager::create());  // shots become bullets, as in the battle scene
        }
        return m_field;
    }
    void clearField() {
        if (m_field) {
            m_field->setHero(nullptr);
            m_field->removeFromParent();
        }
        m_field = nullptr;
        m_walking = -1;
        step();
    }

    Hero* addHero(int fighterId, float x) {
        Hero* h = Hero::create();
        h->setupData(fighterId);
        h->getBlackActor()->initPlayerData();
        h->getBlackActor()->calSkillDis();
        h->setPosition(x, 120.f);
        h->setPosX(x);
        h->setPosY(120.f);
        field()->addChild(h, 99);
        field()->setHero(h);
        field()->addActorHitEffect(h);
        h->addHurtListener();
        return h;
    }

    // One frame as the battle scene runs it: the hero's step, then the actor layer's.
    void frame(Hero* hero) {
        hero->logic(kFrame);
        hero->adjustHurtEffectPos();
        hero->skillCDClock(kFrame);
        step();
    }

    // The simple pilot: walk toward the enemy, and once within reach stop and hold attack.
    void pilot(Hero* hero, const FightActor& enemy, float reach) {
        const float dx = enemy.getPositionX() - hero->getPositionX();
        if (std::fabs(dx) > reach) {
            hero->setCurrKey(-1);
            hero->setDir(dx < 0.f ? Actor::kDirLeft : Actor::kDirRight);
            hero->startMove();
            if (m_walking != 1) hero->resetWalkOrRush(KEY_WALK, dx < 0.f ? Actor::kDirLeft : Actor::kDirRight);
            m_walking = 1;
        } else {
            if (m_walking != 0) hero->resetWalkOrRush(KEY_STOP);
            m_walking = 0;
            hero->setDir(dx < 0.f ? Actor::kDirLeft : Actor::kDirRight);
            hero->setCurrKey(herokey::kAttack);
        }
    }

    int m_walking = -1;
    ActorLayer* m_field = nullptr;
};

// Each hero kills a goblin within half a minute by the pilot alone, with the combo it chains.
TEST_F(ContentFightTest, EveryHeroKillsAMonsterByHoldingAttack) {
    for (int hero : {1001, 1002, 1003, 1004}) {
        SCOPED_TRACE(testing::Message() << "hero " << hero);
        Hero* h = addHero(hero, 300.f);
        const int none[5] = {};
        eng::RefPtr<Monster> m(field()->addMonster(2001, 1, 520.f, 120.f, none, false));
        ASSERT_TRUE(m);
        std::set<int> actions;
        int frames = 0;
        for (; frames < 30 * 60 && m->getBlackActor()->getHp() > 0.f; ++frames) {
            pilot(h, *m, 120.f);
            frame(h);
            actions.insert(h->getCurrAction());
        }
        EXPECT_LE(m->getBlackActor()->getHp(), 0.f) << "the goblin still stands after " << frames << " frames";
        EXPECT_TRUE(actions.count(h->getStateMachine()->findEventVal("EVENT_ATTACK2")))
            << "the combo never reached its second blow";
        for (int i = 0; i < 120; ++i) frame(h);  // the death movement ends and the monster goes
        EXPECT_TRUE(m->getDying());
        clearField();
    }
}

// Left alone near an idle hero, every monster, boss, arena opponent and trap of the sample hurts it.
TEST_F(ContentFightTest, EveryMonsterBossAndTrapHurtsANearbyHero) {
    for (const auto& row : GameReader::getDocInstance(BlackActor::kFighterFile)->GetArray()) {
        const int id = eng::json::getInt(row, "ID");
        const std::string sm = eng::json::getString(row, "state_machine");
        if (sm != "monster_melee" && sm != "monster_ranged" && sm != "boss" && sm != "opponent" && sm != "trap") continue;
        SCOPED_TRACE(testing::Message() << "fighter " << id);
        Hero* h = addHero(1001, 300.f);
        h->setupValues(100000, 1, 10, 0, 0);  // it outlives every blow and does not fight back
        const float full = h->getBlackActor()->getHp();
        const int none[5] = {};
        eng::RefPtr<FightActor> enemy;
        if (sm == "trap") enemy = field()->addGear(id, 240.f, 120.f, false);  // strikes to its right
        else enemy = field()->addMonster(id, 1, 560.f, 120.f, none, false);
        ASSERT_TRUE(enemy);
        for (int f = 0; f < 30 * 60 && h->getBlackActor()->getHp() >= full; ++f) frame(h);
        EXPECT_LT(h->getBlackActor()->getHp(), full) << "never hurt the hero";
        clearField();
    }
}

} // namespace
