// Every stat change of the equipment, pets, holy swords and arms reaches the account as the
// change of the feature's totals, with the force difference in L2E 117; a refused change moves
// nothing.
#include "tests/rules/RulesTestSupport.h"

#include "data/Account.h"
#include "data/Arms.h"
#include "data/Equip.h"
#include "data/HolySword.h"
#include "data/Pet.h"

#include <array>
#include <functional>
#include <map>

namespace {

using Stats = std::array<int, 5>;  // hp, attack, defence, crit, decrit

// Declared ahead because the two types need each other: the setup of a case takes the fixture by
// reference, and the fixture is parameterised by the case.
class StatPropagationTest;

// One row of the table. The test takes its starting values after setup has run, so everything
// setup does is excluded from the measured change; only the single request counts.
struct PropagationCase {
    const char* name;  // test name suffix
    const char* why;
    std::function<void(StatPropagationTest&)> setup;
    int request;       // E2L id
    int value;         // its value, where it has one
    std::function<Stats()> totals;  // the feature's totals
    bool refused;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const PropagationCase& c, std::ostream* os) { *os << c.name; }

// Equipment gives no crit or decrit. The fixed zeros make the test require that the account's crit
// and decrit do not move either.
Stats equipTotals() {
    const Equip* e = Singleton<Equip>::instance();
    return {e->getTotalHp(), e->getTotalAttack(), e->getTotalDefence(), 0, 0};
}
Stats petTotals() {
    const __PET_INFO i = Singleton<Pet>::instance()->getInfo();
    return {i.hp, i.attack, i.defence, 0, 0};
}
Stats swordTotals() {
    const __HOLY_SWORD_INFO i = Singleton<HolySword>::instance()->getInfo();
    return {i.hp, i.attack, i.defence, 0, 0};
}
// Of the four features only the arms fill all five places.
Stats armsTotals() {
    const Arms* a = Singleton<Arms>::instance();
    return {a->getTotalHp(), a->getTotalAttack(), a->getTotalDefence(), a->getTotalCrit(), a->getTotalDecrit()};
}
// The same order of stats as the feature totals, so the test can compare the arrays index by
// index.
Stats accountStats() {
    const __ACCOUNT_DATA a = Singleton<Account>::instance()->getData();
    return {a.hp, a.attack, a.defence, a.crit, a.de_crit};
}

// The helpers are public because the setups in kCases are free lambdas that only hold a reference
// to the fixture. They prepare state through the models or through requests.
class StatPropagationTest : public RulesTest, public ::testing::WithParamInterface<PropagationCase> {
public:
    // A request as the screens send it (the fixture's own helper is not reachable from the table).
    static void send(int id, int value = 0) { request(id, value); }
    Account* account() { return Singleton<Account>::instance(); }
    // changeGold() takes a difference, so the target is turned into one: with 300 gold and a
    // target of 0 it passes -300. setFame() works the same way.
    void setGold(int gold) { account()->changeGold(gold - account()->getData().gold); }
    void setFame(int fame) { account()->changeFame(fame - account()->getData().fame); }
    // Adds the experience missing up to the threshold in the row of the level before. For level 3
    // that is the threshold of row 2, less what the hero already has.
    void heroLevel(int level) {
        account()->addExp(account()->uplevelConfigMap.at(level - 1).exp_thres - account()->getData().exp);
    }
    // Star items of the piece at a position, enough for n upgrades of its current row.
    void starItems(int pos, int n) {
        Equip* e = Singleton<Equip>::instance();
        const __EQUIP_CONFIG& row = e->equipConfigMap.at(e->wearDataMap.at(pos).equip_id);
        // A row names up to six items; a slot with an id below 1 is unused. Four upgrades that
        // need 2 of an item add 8 of it.
        for (int i = 0; i < 6; ++i) {
            if (row.star_item[i] >= 1) e->addItem(row.star_item[i], n * row.star_item_count[i]);
        }
    }
    void petFragments(int petId, int n) { Singleton<Pet>::instance()->addFragment(petId, n); }
    void stones(int n) { Singleton<HolySword>::instance()->addStone(n); }
    // Returns the gem id for a level: filterGems() fills the map from level to id for gem kind 1.
    // A level missing from the table makes at() throw instead of testing a wrong gem.
    int hpGem(int level) {
        std::map<int, int> byLevel;
        Singleton<Arms>::instance()->filterGems(1, byLevel);
        return byLevel.at(level);
    }
    void gems(int gemId, int n) { Singleton<Arms>::instance()->addGem(gemId, n); }
};

// Each setup leaves the feature one request short of the change to be measured. A refused row
// repeats an accepted one with one requirement missing, such as gold, star items, stones or fame,
// so the refusal has a single cause.
const PropagationCase kCases[] = {
    {"EquipLevelUp", "equipment level-up", [](StatPropagationTest& t) { t.heroLevel(3); t.setGold(1'000'000); t.send(31); },
     48, 0, equipTotals, false},
    {"EquipLevelUpRefused", "equipment level-up without gold",
     [](StatPropagationTest& t) { t.heroLevel(3); t.setGold(0); t.send(31); }, 48, 0, equipTotals, true},
    {"EquipStar", "a star", [](StatPropagationTest& t) { t.send(31); t.starItems(1, 1); }, 49, 0, equipTotals, false},
    {"EquipStarIntoNextPiece", "the star that turns the piece into the next",
     [](StatPropagationTest& t) {
         // Items for four stars, of which the loop spends three. The fourth star, the one that
         // turns the piece into the next, is the measured request.
         t.send(31);
         t.starItems(1, 4);
         for (int i = 0; i < 3; ++i) t.send(49);
     },
     49, 0, equipTotals, false},
    {"EquipStarRefused", "a star without items", [](StatPropagationTest& t) { t.send(31); }, 49, 0, equipTotals, true},
    {"PetZeroToOne", "a pet obtained", [](StatPropagationTest& t) { t.send(32); t.petFragments(1, 1000); }, 55, 0,
     petTotals, false},
    {"PetOneToTwo", "a pet level",
     [](StatPropagationTest& t) {
         // The first request 55 takes the pet from 0 to 1 here, so the measured one is the step
         // from 1 to 2. The fragments are enough for both.
         t.send(32);
         t.petFragments(1, 1000);
         t.send(55);
     },
     55, 0, petTotals, false},
    {"PetRefused", "a pet without fragments",
     [](StatPropagationTest& t) {
         // Selects pet 2 and gives it no fragments.
         t.send(54, 2);
     },
     55, 0, petTotals, true},
    {"SwordLevelUp", "a sword level",
     [](StatPropagationTest& t) { t.send(34); t.setGold(1'000'000); t.stones(1000); }, 68, 0, swordTotals, false},
    {"SwordUnlocksNext", "the sword level that unlocks the next sword",
     [](StatPropagationTest& t) {
         // Raises sword 1 to one level below lock_level, so the measured request is the one that
         // reaches it and unlocks the next sword. The loop ends only through the level, so the
         // gold and stones given here must last for the whole way.
         t.send(34);
         t.setGold(10'000'000);
         t.stones(10'000);
         HolySword* s = Singleton<HolySword>::instance();
         while (s->swordDataMap.at(1).level < s->swordConfigMap.at(1).lock_level - 1) t.send(68);
     },
     68, 0, swordTotals, false},
    {"SwordRefused", "a sword level without stones", [](StatPropagationTest& t) { t.send(34); t.setGold(1'000'000); },
     68, 0, swordTotals, true},
    {"ArmsLevelUp", "an arms level", [](StatPropagationTest& t) { t.send(35); t.setFame(1'000'000); }, 70, 0,
     armsTotals, false},
    {"ArmsLevelUpWithCrit", "an arms level with crit and decrit gains",
     [](StatPropagationTest& t) {
         // Stops at level 9, because the step to 10 is the one that brings crit and decrit. The
         // fame must cover every level up to there, or the loop would not end.
         t.send(35);
         t.setFame(1'000'000);
         while (Singleton<Arms>::instance()->armsDataMap.at(1).level < 9) t.send(70);
     },
     70, 0, armsTotals, false},
    {"ArmsLevelUpRefused", "an arms level without fame", [](StatPropagationTest& t) { t.send(35); t.setFame(0); }, 70,
     0, armsTotals, true},
    {"GemFill", "a gem set", [](StatPropagationTest& t) { t.send(35); t.gems(t.hpGem(3), 1); }, 72, 3, armsTotals,
     false},
    {"GemRemoval", "a gem taken out",
     [](StatPropagationTest& t) {
         // Sets a level 3 gem during setup, so the measured request 73 has one to take out and the
         // totals go down.
         t.send(35);
         t.gems(t.hpGem(3), 1);
         t.send(72, 3);
     },
     73, 1, armsTotals, false},
    {"GemFillRefused", "a gem of a level not held", [](StatPropagationTest& t) { t.send(35); }, 72, 5, armsTotals,
     true},
};

} // namespace

TEST_P(StatPropagationTest, AccountMovesByTheChangeOfTheFeatureTotals) {
    const PropagationCase& c = GetParam();
    SCOPED_TRACE(c.why);
    loadAllModels();
    // Setup has to finish before the snapshots below, as its own requests already move both the
    // totals and the account.
    c.setup(*this);
    const Stats totalsBefore = c.totals();
    const Stats accountBefore = accountStats();
    const int forceBefore = account()->getForce();
    m_sent.clear();

    // All cases use the record with a value; requests that need none carry 0.
    request(__E2L_UPDATE_ONE_VALUE{.id = c.request, .value = c.value});

    const Stats totalsAfter = c.totals();
    const Stats accountAfter = accountStats();
    // Differences are compared, not absolute values, since the account also holds the stats of the
    // hero and of the other features.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(accountAfter[k] - accountBefore[k], totalsAfter[k] - totalsBefore[k]) << "stat " << k;
    }
    // The loop above would also pass if both sides moved by the same amount, so a refused change
    // is checked for no movement at all.
    if (c.refused) {
        EXPECT_EQ(totalsAfter, totalsBefore);
        EXPECT_EQ(accountAfter, accountBefore);
    } else {
        // Without this a case that did nothing would pass, with 0 equal to 0 for every stat.
        EXPECT_NE(totalsAfter, totalsBefore) << "the case should change the feature's stats";
    }
    // An accepted change must send the force record. A refused one may send it or not, but if it
    // does, its numbers are checked in the same way.
    if (m_sent.count(117) > 0) {
        const auto force = m_sent.last<__L2E_UPDATE_FORCE>(117);
        EXPECT_EQ(force.force, account()->getForce());
        EXPECT_EQ(force.gained, account()->getForce() - forceBefore);
    } else {
        EXPECT_TRUE(c.refused) << "a change without L2E 117";
    }
}

// The name of each case becomes the end of the test name, for example EquipLevelUp, so it must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Features, StatPropagationTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PropagationCase>& p) { return p.param.name; });
