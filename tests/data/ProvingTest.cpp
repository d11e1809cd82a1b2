/*
 * Plays the stage battles of the Proving model: pets are entered, a fighter is confirmed, blows
 * are exchanged and the next stage opens. pushPet has to come before confirmFighter, which costs a
 * ticket, and fight then lands one blow per call. attack_direct says who strikes next, 0 for the
 * pet and 1 for the enemy. The stage state is kept in prov_info.json and the pets in
 * prov_fighter.json, while the choice of the current fighter is lost on a restart.
 */
#include "data/Proving.h"

#include "ModelTestSupport.h"

#include <cstdlib>

// The sample stages of res/: stage 1 has 300 hp, stage 2 600, ten stages in all.
namespace {

class ProvingTest : public ModelTest {
protected:
    // On a first start the defaults are parsed from text in memory; the files appear only when
    // something changes.
    static Proving* load() {
        auto* p = Proving::instance();
        p->readProvConfigFile();
        if (!p->readCoreJson()) {
            p->save2EmptyCoreStr();
            p->parseCoreJson();
        }
        if (!p->readFighterJson()) {
            p->save2EmptyFighterStr();
            p->parseFighterJson();
        }
        return p;
    }

    // A stage state saved by an earlier run.
    void writeCore(int stage, int tickets, int enemyHp, int enemyAttack, int direct, int resets = 0) const {
        writeSave("prov_info.json", "{\"proving_stage\":" + std::to_string(stage) +
                                        ",\"max_reset_count\":1,\"reset_count\":" + std::to_string(resets) +
                                        ",\"sweep_ticket_count\":" + std::to_string(tickets) +
                                        ",\"pet_hp\":" + std::to_string(enemyHp) + ",\"pet_max_hp\":600" +
                                        ",\"pet_attack\":" + std::to_string(enemyAttack) +
                                        ",\"attack_direct\":" + std::to_string(direct) + "}");
    }

    // The roll fight() will draw next, without consuming it.
    static long peekRoll(long seed) {
        // Seeding again afterwards rewinds the generator, so the next lrand48 call returns the
        // same number. This holds only while nothing else draws in between, so call it directly
        // before fight().
        srand48(seed);
        const long r = std::labs(lrand48()) % 100;
        srand48(seed);
        return r;
    }
};

TEST_F(ProvingTest, FreshGameDefaultsAreKeptInMemoryOnly) {
    auto* p = load();
    const __PROVING_INFO info = p->getProvData();
    EXPECT_EQ(info.proving_stage, 1);
    EXPECT_EQ(info.max_reset_count, 1);
    EXPECT_EQ(info.reset_count, 0);
    EXPECT_EQ(info.sweep_ticket_count, 1);
    EXPECT_EQ(info.pet_hp, 300);
    EXPECT_EQ(info.pet_max_hp, 300);
    EXPECT_EQ(info.pet_attack, 25);  // 300 / 12: the first enemy is gentler
    EXPECT_EQ(info.attack_direct, 0);
    EXPECT_FALSE(saveExists("prov_info.json"));
    EXPECT_FALSE(saveExists("prov_fighter.json"));
    EXPECT_EQ(decode(p->getFighterStr()),
              R"([{"pet_id":1,"pet_hp":0,"pet_level":0,"pet_attack":1,"max_hp":1,"crit_rate":0,"crit_percent":0}])");
    EXPECT_EQ(p->getCurrentFighter(), -1);
    EXPECT_EQ(p->getFighterId(), -1);
}

TEST_F(ProvingTest, PushPetEntersAndPicksTheFirstOwnedLivingPet) {
    auto* p = load();
    // The arguments are pet id, level, hp, crit rate and crit percent. The attack is derived as a
    // third of the hp: 90 / 3 = 30.
    p->pushPet(2, 1, 90, 20, 50);
    const __PROVING_FIGHTER_DATA f = p->getFighterMap().at(2);
    EXPECT_EQ(f.pet_hp, 90);
    EXPECT_EQ(f.max_hp, 90);
    EXPECT_EQ(f.pet_attack, 30);
    // getCurrentFighter gives a position in the saved array, counted from 0, and getFighterId the
    // pet found there: position 1 is pet 2.
    EXPECT_EQ(p->getCurrentFighter(), 1);  // pet 1 at position 0 is not owned
    EXPECT_EQ(p->getFighterId(), 2);
    // The whole text is compared, so key order counts. An entered pet has max_hp before
    // pet_attack; the default entry of pet 1 has them the other way round and keeps that order
    // when it is updated below.
    EXPECT_EQ(
        readSave("prov_fighter.json"),
        R"([{"pet_id":1,"pet_hp":0,"pet_level":0,"pet_attack":1,"max_hp":1,"crit_rate":0,"crit_percent":0},)"
        R"({"pet_id":2,"pet_hp":90,"pet_level":1,"max_hp":90,"pet_attack":30,"crit_rate":20,"crit_percent":50}])");

    // The same level changes nothing, whatever the other figures.
    const std::string before = readSave("prov_fighter.json");
    p->pushPet(2, 1, 500, 90, 90);
    EXPECT_EQ(p->getFighterMap().at(2).max_hp, 90);
    EXPECT_EQ(readSave("prov_fighter.json"), before);

    // Pet 1 obtained (level 0 -> 1): it starts healed and, first in the array, becomes the fighter.
    p->pushPet(1, 1, 60, 0, 0);
    EXPECT_EQ(p->getFighterMap().at(1).pet_hp, 60);
    EXPECT_EQ(p->getFighterMap().at(1).pet_attack, 20);
    EXPECT_EQ(p->getFighterId(), 1);
    EXPECT_NE(
        readSave("prov_fighter.json").find(R"({"pet_id":1,"pet_hp":60,"pet_level":1,"pet_attack":20,"max_hp":60)"),
        std::string::npos);
}

TEST_F(ProvingTest, FirstBlowsFromAPinnedSeed) {
    auto* p = load();
    p->pushPet(2, 1, 90, 20, 50);
    ASSERT_EQ(p->confirmFighter(), 0);
    EXPECT_EQ(p->getProvData().sweep_ticket_count, 0);

    const long roll = peekRoll(7);
    ASSERT_EQ(p->fight(), 0);  // the fighter strikes first
    // A roll from 0 to 19 is below the crit rate of 20 and makes the blow 30 + 15 = 45.
    EXPECT_EQ(p->getProvData().pet_hp, 300 - (roll < 20 ? 45 : 30));
    EXPECT_EQ(p->getProvData().attack_direct, 1);

    ASSERT_EQ(p->fight(), 0);  // the first enemy strikes with hp / 12
    EXPECT_EQ(p->getFighterMap().at(2).pet_hp, 90 - 25);
    EXPECT_EQ(p->getProvData().attack_direct, 0);
    EXPECT_NE(readSave("prov_fighter.json").find(R"("pet_id":2,"pet_hp":65)"), std::string::npos);

    // After a reset the stage-1 enemy strikes with hp / 3.
    ASSERT_EQ(p->refreshProv(), 0);
    // A fresh game has reset_count 0, with which resetProv refuses, so refreshProv has to make a
    // reset available first.
    ASSERT_EQ(p->resetProv(), 0);
    EXPECT_EQ(p->getProvData().pet_attack, 100);
    EXPECT_EQ(p->getFighterMap().at(2).pet_hp, 90);  // healed
    // The only ticket of the fresh game went on the first confirmFighter.
    p->addTicket(1);
    ASSERT_EQ(p->confirmFighter(), 0);
    ASSERT_EQ(p->fight(), 0);
    ASSERT_EQ(p->fight(), 0);
    EXPECT_EQ(p->getFighterMap().at(2).pet_hp, 0);  // 90 - 100, floored
}

TEST_F(ProvingTest, CriticalBlowsAddTheirPercent) {
    struct Case {
        const char* why;
        int critRate;
        int damage;
    };
    // Rolls lie between 0 and 99, so a rate of 0 is never above the roll and a rate of 100 always
    // is. No seed is needed.
    const Case cases[] = {
        {"never critical", 0, 30},
        {"always critical: 30 + 30 * 50 / 100", 100, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        restartProcess();
        // A saved pet 2 at level 1 would make pushPet ignore the new crit rate, and the second
        // case would fight with the figures of the first.
        std::filesystem::remove(savePath("prov_fighter.json"));
        writeCore(1, 5, 300, 25, 0);
        auto* p = load();
        p->pushPet(2, 1, 90, c.critRate, 50);
        ASSERT_EQ(p->confirmFighter(), 0);
        ASSERT_EQ(p->fight(), 0);
        EXPECT_EQ(p->getProvData().pet_hp, 300 - c.damage);
    }
}

TEST_F(ProvingTest, BeatenEnemyOpensTheNextStageUntilTheLast) {
    writeCore(1, 3, 10, 25, 0);
    auto* p = load();
    p->pushPet(2, 1, 90, 0, 0);
    ASSERT_EQ(p->confirmFighter(), 0);
    EXPECT_EQ(p->confirmStage(), 0);  // alive: nothing to do
    EXPECT_EQ(p->getProvData().proving_stage, 1);
    ASSERT_EQ(p->fight(), 0);
    EXPECT_EQ(p->getProvData().pet_hp, 0);  // 10 - 30, floored

    // The answer is the same 0 as for a living enemy, so the stage itself has to be checked to see
    // that it advanced.
    EXPECT_EQ(p->confirmStage(), 0);
    const __PROVING_INFO info = p->getProvData();
    EXPECT_EQ(info.proving_stage, 2);
    EXPECT_EQ(info.pet_hp, 600);
    EXPECT_EQ(info.pet_max_hp, 600);
    EXPECT_EQ(info.pet_attack, 200);
    EXPECT_EQ(info.attack_direct, 0);

    restartProcess();
    // There are ten stages, so with the tenth enemy at 0 hp no further one can open and the answer
    // is 2.
    writeCore(10, 3, 0, 25, 1);
    p = load();
    EXPECT_EQ(p->confirmStage(), 2);
    EXPECT_EQ(p->getProvData().proving_stage, 10);
}

TEST_F(ProvingTest, ConfirmFighterRefusals) {
    auto* p = load();
    EXPECT_EQ(p->confirmFighter(), 2) << "no fighter entered yet";

    p->pushPet(2, 1, 90, 0, 0);
    // One ticket minus 5 is floored at 0, and without a ticket confirmFighter answers 3.
    p->addTicket(-5);
    EXPECT_EQ(p->getProvData().sweep_ticket_count, 0);
    const std::string before = readSave("prov_info.json");
    EXPECT_EQ(p->confirmFighter(), 3);
    EXPECT_EQ(readSave("prov_info.json"), before);

    // Fallen fighter: the next living owned pet after it takes over, never one before it.
    p->addTicket(5);
    p->pushPet(3, 1, 30, 0, 0);
    // The array order is now 1, 2, 3, although pet 1 is entered last: its default entry has been
    // at the front from the start.
    p->pushPet(1, 1, 60, 0, 0);  // position 0: becomes the current fighter
    // With direct 1 the enemy strikes first, and its attack of 1000 fells a pet with each blow.
    // Five tickets are enough for the four confirmFighter calls that follow.
    writeCore(1, 5, 300, 1000, 1);
    restartProcess();
    p = load();
    p->pushPet(1, 1, 60, 0, 0);  // same level: nothing changes, the fighter is picked again
    ASSERT_EQ(p->getFighterId(), 1);
    ASSERT_EQ(p->confirmFighter(), 0);
    ASSERT_EQ(p->fight(), 0);  // the enemy (attack 1000) fells pet 1
    EXPECT_EQ(p->confirmFighter(), 0);
    EXPECT_EQ(p->getFighterId(), 2);
    EXPECT_EQ(p->getProvData().attack_direct, 0);
    // The change of fighter has set attack_direct back to 0, so pet 2 strikes first and falls only
    // in the second call. The enemy outlasts them all: 300 - 30 - 10 = 260.
    ASSERT_EQ(p->fight(), 0);
    ASSERT_EQ(p->fight(), 0);  // pet 2 falls
    EXPECT_EQ(p->confirmFighter(), 0);
    EXPECT_EQ(p->getFighterId(), 3);
    ASSERT_EQ(p->fight(), 0);
    ASSERT_EQ(p->fight(), 0);  // pet 3 falls: nobody after it
    EXPECT_EQ(p->confirmFighter(), 2);
    EXPECT_EQ(p->getFighterId(), -1);
}

TEST_F(ProvingTest, FightWithoutAFighterWritesNothing) {
    auto* p = load();
    p->addTicket(0);  // the stage file now exists
    const std::string core = fileBytes("prov_info.json");
    EXPECT_EQ(p->fight(), 1);
    EXPECT_EQ(p->getProvData().pet_hp, 300);
    EXPECT_EQ(fileBytes("prov_info.json"), core);
    EXPECT_FALSE(saveExists("prov_fighter.json"));
}

TEST_F(ProvingTest, ResetNeedsAResetLeft) {
    auto* p = load();
    EXPECT_EQ(p->resetProv(), 2);
    EXPECT_FALSE(saveExists("prov_info.json"));
    // The amount goes to both the limit and the resets left, 1 to 3 and 0 to 2. A negative amount
    // lowers both, with 0 as the floor.
    p->addMaxResetCount(2);
    EXPECT_EQ(p->getProvData().max_reset_count, 3);
    EXPECT_EQ(p->getProvData().reset_count, 2);
    p->addMaxResetCount(-9);
    EXPECT_EQ(p->getProvData().max_reset_count, 0);
    EXPECT_EQ(p->getProvData().reset_count, 0);
}

TEST_F(ProvingTest, DamagedFilesRefuseAndStay) {
    writeRaw("prov_info.json", kGarbageBase64);
    writeRaw("prov_fighter.json", kGarbageNotBase64);
    auto* p = load();
    p->pushPet(2, 1, 90, 0, 0);
    p->addTicket(3);
    EXPECT_EQ(p->confirmFighter(), 1);
    EXPECT_EQ(p->fight(), 1);
    EXPECT_EQ(p->confirmStage(), 1);
    EXPECT_EQ(p->resetProv(), 1);
    EXPECT_EQ(p->refreshProv(), 1);
    EXPECT_EQ(p->getFighterId(), -1);
    EXPECT_EQ(fileBytes("prov_info.json"), kGarbageBase64);
    EXPECT_EQ(fileBytes("prov_fighter.json"), kGarbageNotBase64);
}

TEST_F(ProvingTest, RoundTrip) {
    auto* p = load();
    p->pushPet(2, 1, 90, 20, 50);
    p->addTicket(2);
    ASSERT_EQ(p->confirmFighter(), 0);
    ASSERT_EQ(p->fight(), 0);
    const __PROVING_INFO before = p->getProvData();
    const std::string core = readSave("prov_info.json");
    const std::string fighters = readSave("prov_fighter.json");

    restartProcess();
    p = load();
    const __PROVING_INFO after = p->getProvData();
    EXPECT_EQ(after.pet_hp, before.pet_hp);
    EXPECT_EQ(after.sweep_ticket_count, before.sweep_ticket_count);
    EXPECT_EQ(after.attack_direct, 1);
    EXPECT_EQ(p->getFighterMap().at(2).pet_attack, 30);
    EXPECT_EQ(p->getCurrentFighter(), -1);  // not saved
    // Adding 0 tickets makes the model write its stage state again. Without it the next comparison
    // would only read back the text saved before the restart.
    p->addTicket(0);
    EXPECT_EQ(readSave("prov_info.json"), core);
    EXPECT_EQ(readSave("prov_fighter.json"), fighters);
}

}  // namespace
