#pragma once
// Battles of the sample game on real models in a temporary directory: queued as the controller
// queues them, loaded one step a frame, started as the scene starts them (E2L 12) and fought
// with the requests the actors send. Every record the logic sends is recorded.
#include "../rules/RulesTestSupport.h"
#include "battle/BattleField.h"
#include "battle/BattleTables.h"
#include "battle/GameCore.h"
#include "battle/MonsterWave.h"
#include "data/Chapter.h"
#include "rules/ChapterLogic.h"

#include <algorithm>
#include <vector>

class BattleLogicTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        purgeBattleTablesForTests();
        loadIntoHall();
        Singleton<ChapterLogic>::instance();  // reads the chapter table and "chapter.json"
        m_core = Singleton<GameCore>::instance();
    }
    void TearDown() override {
        RulesTest::TearDown();
        purgeBattleTablesForTests();
    }

    // The stage set of a stage id of the sample game.
    static int stageSetOf(int stageId) {
        if (stageId >= 50000) return 300;
        if (stageId >= 20000) return 200;
        if (stageId >= 10000) return 100;
        return stageId / 1000;
    }

    // What the hall rules and the controller do before a battle: the stage set loaded (a campaign
    // chapter entered and made current), the ids handed over, the loading queued.
    void queue(int stageId, int abyssId = 0, int towerId = 0, int arenaId = 0) {
        Chapter* chapter = Singleton<Chapter>::instance();
        const int set = stageSetOf(stageId);
        if (set < 100) {
            chapter->enterChapter(set);
            chapter->setCurrChapter(set);
        } else {
            chapter->readStageConfig(set);
        }
        m_core->setStageId(stageId);
        m_core->setAbyssId(abyssId);
        m_core->setTowerId(towerId);
        m_core->setAreanId(arenaId);
        m_core->changeGameState(FIGHT_STATE_LOADING);
    }
    void frames(int n, float dt = 0.5f) {
        for (int i = 0; i < n; ++i) m_core->logic(dt);
    }
    // Queued, loaded up to the shown fight, started; the records sent so far are dropped.
    void fight(int stageId, int abyssId = 0, int towerId = 0, int arenaId = 0) {
        queue(stageId, abyssId, towerId, arenaId);
        for (int i = 0; i < 10 && m_core->getCurrState() != FIGHT_STATE_SHOW; ++i) frames(1, 0.016f);
        ASSERT_EQ(m_core->getCurrState(), FIGHT_STATE_SHOW);
        request(12);
        ASSERT_EQ(m_core->getCurrState(), FIGHT_STATE_FIGHTING);
        m_sent.clear();
    }
    // Every monster sent so far by the waves, in order.
    [[nodiscard]] std::vector<TeamMate> spawned() const {
        std::vector<TeamMate> out;
        for (const auto& e : m_sent.entries())
            if (e.family == "L2E" && e.id == 12) {
                const auto mates = std::any_cast<__L2E_SETUP_MONSTER_TEAM>(e.copy).mates;
                out.insert(out.end(), mates.begin(), mates.end());
            }
        return out;
    }
    // Kills one monster of a team as the actors report it: hp empty, then the death's end.
    static void kill(int teamId, int monsterId = 2001, bool deathEnds = true) {
        request(__E2L_MONSTER_HP_EMPTY{.id = 4, .teamId = teamId, .monsterId = monsterId});
        if (deathEnds) request(__E2L_MONSTER_DIE{.id = 5, .teamId = teamId, .monsterId = monsterId});
    }
    // Fights frames until every team of the current wave has been sent, killing each monster as
    // it arrives, until the wave changes or the battle is decided (at most 60 s).
    void clearWave() {
        const int wave = Singleton<BattleField>::instance()->getCurrWaveId();
        for (int i = 0; i < 120; ++i) {
            const std::size_t before = m_sent.entries().size();
            frames(1);
            std::vector<TeamMate> arrived;
            for (std::size_t k = before; k < m_sent.entries().size(); ++k) {
                const auto& e = m_sent.entries()[k];
                if (e.family == "L2E" && e.id == 12) {
                    const auto mates = std::any_cast<__L2E_SETUP_MONSTER_TEAM>(e.copy).mates;
                    arrived.insert(arrived.end(), mates.begin(), mates.end());
                }
            }
            for (const TeamMate& m : arrived) kill(m.teamId, m.monId);
            if (m_core->getStageResult() != 0 || Singleton<BattleField>::instance()->getCurrWaveId() != wave) return;
        }
        ADD_FAILURE() << "wave " << wave << " never ended";
    }
    [[nodiscard]] std::vector<int> idsSince(std::size_t from) const {
        const std::vector<int> all = m_sent.l2eIds();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }

    GameCore* m_core = nullptr;
};
