/*
 * Checks the Pet model: which pets are owned, what a level-up costs and adds, and which pets
 * fight. Levels and fragments are kept in pets.json, the summed stats and the three battle slots
 * in pet_info.json, and a pet at level 0 counts as not owned. The tests load through loadPet and
 * then read the model's public maps directly. Success codes differ by method: uplevel and
 * addFightPet answer 0 when done, addFragment and removeFightPet answer 1.
 */
#include "ModelLoadSteps.h"
#include "ModelTestSupport.h"

#include "data/Pet.h"

#include <string>
#include <vector>

namespace {
using datatest::loadPet;

std::string slots(const __PET_INFO& i) {
    return std::to_string(i.fight_pet_1) + "," + std::to_string(i.fight_pet_2) + "," + std::to_string(i.fight_pet_3);
}

// The start of a pet_info.json with all stats at 0; the test appends the battle slots and the
// closing brace.
const std::string kInfo = R"({"hp":0,"attack":0,"defence":0,)";
} // namespace

class PetTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Built once per process and not cleared by the constructor.
        Pet::petConfigIdTable.clear();
        Pet::levelConfigIdTable.clear();
    }
};

TEST_F(PetTest, FreshGameOwnsNoPetButCanObtainTheFirst) {
    Pet* p = loadPet();
    EXPECT_FALSE(saveExists("pets.json"));
    EXPECT_FALSE(saveExists("pet_info.json"));
    ASSERT_EQ(p->petDataMap.size(), p->petConfigMap.size());
    for (const auto& [id, d] : p->petDataMap) {
        EXPECT_EQ(d.level, 0) << id;
        EXPECT_EQ(d.fragment_count, id == 1 ? 10 : 0) << id;
    }
    EXPECT_EQ(slots(p->getInfo()), "0,0,0");
    EXPECT_EQ(p->getInfo().hp, 0);
    // Pet 1's level-1 row costs 10 fragments.
    EXPECT_TRUE(p->getTip());
    // canLevelUp is indexed by position from 0 while the maps use pet ids, so [0] is pet 1 and [1]
    // is pet 2.
    ASSERT_EQ(p->canLevelUp.size(), p->petConfigMap.size());
    EXPECT_TRUE(p->canLevelUp[0]);
    EXPECT_FALSE(p->canLevelUp[1]);
    EXPECT_EQ(p->maxLevelMap.at(1), 5);
}

TEST_F(PetTest, LevelUpSpendsFragmentsAndAddsTheRow) {
    Pet* p = loadPet();
    // The pet goes from level 0 to 1, so the level-1 row is the one paid for, and it costs all 10
    // fragments. Pet 1 is the only owned pet, so the totals in getInfo equal that row's stats.
    const __PET_LEVEL_CONFIG& row = p->levelConfigMap.at(p->getLevelId(1, 1));
    EXPECT_EQ(p->uplevel(1), 0);
    EXPECT_EQ(p->petDataMap.at(1).level, 1);
    EXPECT_EQ(p->petDataMap.at(1).fragment_count, 10 - row.cost_fragment);
    EXPECT_EQ(p->getInfo().hp, row.hp);
    EXPECT_EQ(p->getInfo().attack, row.attack);
    EXPECT_NE(readSave("pets.json").find(R"({"pet_id":1,"level":1,"fragment_count":0})"), std::string::npos);
    EXPECT_EQ(readSave("pet_info.json"), R"({"hp":)" + std::to_string(row.hp) + R"(,"attack":)" +
                                             std::to_string(row.attack) + R"(,"defence":)" +
                                             std::to_string(row.defence) +
                                             R"(,"fight_pet_1":0,"fight_pet_2":0,"fight_pet_3":0})");
    EXPECT_EQ(p->uplevel(1), 3);  // no fragments left
    p->checkTip();
    EXPECT_FALSE(p->getTip());
}

TEST_F(PetTest, AtTheTopLevelFragmentsDoNotMatter) {
    writeSave("pets.json", R"([{"pet_id":1,"level":5,"fragment_count":9999},{"pet_id":2,"level":0,"fragment_count":0}])");
    Pet* p = loadPet();
    EXPECT_TRUE(p->isMaxLevel(1));
    EXPECT_EQ(p->uplevel(1), 2);
    EXPECT_EQ(p->checkFragment(1), 0);
}

TEST_F(PetTest, BattleSlotsFillAtTheFrontAndCloseUp) {
    writeSave("pets.json", R"([{"pet_id":1,"level":1,"fragment_count":0},{"pet_id":2,"level":0,"fragment_count":0},)"
                           R"({"pet_id":3,"level":2,"fragment_count":0},{"pet_id":4,"level":1,"fragment_count":0}])");
    Pet* p = loadPet();
    EXPECT_EQ(p->addFightPet(2), 3);  // not owned
    EXPECT_EQ(p->addFightPet(99), 3);  // no such pet
    EXPECT_EQ(p->addFightPet(4), 0);
    EXPECT_EQ(p->addFightPet(1), 0);
    EXPECT_EQ(p->addFightPet(3), 0);
    EXPECT_EQ(p->addFightPet(1), 2);  // three fight already
    EXPECT_EQ(p->getFightPetCount(), 3);
    EXPECT_EQ(readSave("pet_info.json"), kInfo + R"("fight_pet_1":4,"fight_pet_2":1,"fight_pet_3":3})");

    struct Case {
        int slot;
        const char* after;
    };
    const Case cases[] = {{1, "1,3,0"}, {3, "4,1,0"}, {2, "4,3,0"}};
    for (const Case& c : cases) {
        // Each removal starts again from 4, 1, 3, read back from the file. The pets behind the gap
        // move forward: taking out slot 1 gives 1, 3, 0.
        writeSave("pet_info.json", kInfo + R"("fight_pet_1":4,"fight_pet_2":1,"fight_pet_3":3})");
        ASSERT_EQ(p->readJson(), 1);
        EXPECT_EQ(p->removeFightPet(c.slot), 1);
        EXPECT_EQ(slots(p->getInfo()), c.after) << c.slot;
    }
    const std::string before = fileBytes("pet_info.json");
    EXPECT_EQ(p->removeFightPet(0), 0);  // outside 1..3: refused
    EXPECT_EQ(p->removeFightPet(4), 0);
    EXPECT_EQ(fileBytes("pet_info.json"), before);
}

TEST_F(PetTest, FragmentsClampAtZeroAndUnknownPetsAreRefused) {
    Pet* p = loadPet();
    ASSERT_EQ(p->addFragment(2, 20), 1);
    // 20 - 50 would be -30 and is stored as 0; the call still counts as done.
    EXPECT_EQ(p->addFragment(2, -50), 1);
    EXPECT_EQ(p->petDataMap.at(2).fragment_count, 0);
    const std::string before = fileBytes("pets.json");
    EXPECT_EQ(p->addFragment(99, 10), 0);
    EXPECT_EQ(p->uplevel(99), 1);
    EXPECT_EQ(fileBytes("pets.json"), before);
    // Looking up an unknown id must not create a row for it, as operator[] on a map would.
    EXPECT_EQ(p->petDataMap.count(99), 0u);
    EXPECT_TRUE(p->isMaxLevel(99));
}

TEST_F(PetTest, QueriesByRelationAndQuality) {
    Pet* p = loadPet();
    std::vector<int> out{42};
    // Each query replaces what the vector held, so neither the 42 nor an earlier result may show
    // up.
    p->getPetsWithQuality(3, out);
    EXPECT_EQ(out, (std::vector<int>{5, 6}));
    p->getRelations(3, out);
    EXPECT_EQ(out, (std::vector<int>{3, 5}));
    p->getRelations(1, out);
    EXPECT_EQ(out, (std::vector<int>{1}));
    p->getPetsWithSameRelation(5, out);
    EXPECT_EQ(out, (std::vector<int>{3, 6, 9}));
    // The arguments are quality and level. With five levels to a quality the row number is (2 - 1)
    // * 5 + 3 = 8; a level without a row gives 0.
    EXPECT_EQ(p->getLevelId(2, 3), 8);
    EXPECT_EQ(p->getLevelId(2, 9), 0);
    EXPECT_EQ(p->getNextLevelId(3), 6);  // quality 2, level 1
}

TEST_F(PetTest, DamagedFilesLoadEmptyAndAreNeverReplaced) {
    for (const char* bytes : {kGarbageNotBase64, kGarbageBase64}) {
        restartProcess();
        writeRaw("pets.json", bytes);
        writeRaw("pet_info.json", bytes);
        Pet* p = loadPet();
        EXPECT_TRUE(p->petDataMap.empty());
        EXPECT_EQ(p->uplevel(1), 1);
        EXPECT_EQ(p->addFightPet(1), 1);
        EXPECT_EQ(p->removeFightPet(1), 0);
        EXPECT_EQ(p->addFragment(1, 5), 0);
        EXPECT_EQ(fileBytes("pets.json"), bytes);
        EXPECT_EQ(fileBytes("pet_info.json"), bytes);
    }
}

TEST_F(PetTest, SaveAndReloadGivesTheSameState) {
    Pet* p = loadPet();
    ASSERT_EQ(p->uplevel(1), 0);
    ASSERT_EQ(p->addFightPet(1), 0);
    ASSERT_EQ(p->addFragment(4, 33), 1);
    const std::string info = p->getCoreStr(), pets = p->getPetsStr();

    restartProcess();
    // These static tables outlive the instance, so they are emptied by hand to let the second load
    // start without the rows of the first.
    Pet::petConfigIdTable.clear();
    Pet::levelConfigIdTable.clear();
    Pet* again = loadPet();
    EXPECT_EQ(again->getCoreStr(), info);
    EXPECT_EQ(again->getPetsStr(), pets);
    EXPECT_EQ(again->getInfo().fight_pet_1, 1);
    EXPECT_EQ(again->petDataMap.at(1).level, 1);
    EXPECT_EQ(again->petDataMap.at(4).fragment_count, 33);
}
