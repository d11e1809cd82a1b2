/*
 * Tests worn gear and the stock of upgrade items, which are saved in equip.json and
 * equip_item.json. The three config tables are read first, because default gear, stats and item
 * lists are built from them; then each save is read, or created when it is absent. Level-ups and
 * star upgrades change the worn gear and its file, and star upgrades also spend items. Most tests
 * use small fixture tables so that the exact numbers can be written out, and refused calls are
 * checked by comparing file bytes before and after.
 */
#include "ModelTestSupport.h"

#include "data/Equip.h"

#include <string>

namespace {
// The hall rules' load step.
Equip* loadEquip() {
    Equip* e = Equip::instance();
    // The tables come before the saves: the default records take their ids and level 1 stats from
    // them.
    e->readEquipItemConfigFile();
    e->readEquipLevelConfigFile();
    e->readEquipConfigFile();
    if (!e->readItemJson()) {
        e->save2EmptyItemStr();
        e->parseItemJson();
    }
    if (!e->readJson()) {
        e->save2EmptyCoreStr();
        e->parseJson();
    }
    return e;
}

// Builds one worn-gear record exactly as the save file spells it. Field order and the lack of
// spaces matter, since the tests search for this text or compare it whole.
std::string gear(int equipId, int pos, int star, int level, int hp, int attack, int defence) {
    return "{\"equip_id\":" + std::to_string(equipId) + ",\"pos\":" + std::to_string(pos) +
           ",\"star\":" + std::to_string(star) + ",\"level\":" + std::to_string(level) +
           ",\"hp\":" + std::to_string(hp) + ",\"attack\":" + std::to_string(attack) +
           ",\"defence\":" + std::to_string(defence) + "}";
}
} // namespace

class EquipTest : public ModelTest {};

TEST_F(EquipTest, FreshInstallWritesBothFilesWithLevelOneStats) {
    Equip* e = loadEquip();
    ASSERT_TRUE(saveExists("equip.json"));
    ASSERT_TRUE(saveExists("equip_item.json"));
    ASSERT_EQ(e->wearDataMap.size(), 6u);
    int hp = 0;
    for (int pos = 1; pos <= 6; ++pos) {
        const __WEAR_DATA& w = e->wearDataMap.at(pos);
        // Gear ids come in blocks of five per position, so the first gears are 1, 6, 11, 16, 21
        // and 26.
        EXPECT_EQ(w.equip_id, 1 + 5 * (pos - 1));
        EXPECT_EQ(w.level, 1);
        EXPECT_EQ(w.star, 0);
        // The expected stats are those of the first level 1 row of the position; the break keeps
        // any later row from being compared.
        for (const auto& [id, row] : e->equipLevelConfigMap) {
            if (row.pos == pos && row.level == 1) {
                EXPECT_EQ(w.hp, row.hp) << pos;
                EXPECT_EQ(w.attack, row.attack) << pos;
                EXPECT_EQ(w.defence, row.defence) << pos;
                break;
            }
        }
        hp += w.hp;
    }
    EXPECT_EQ(e->getTotalHp(), hp);
    // The stock holds a record for each configured item from the start, with a count of 0.
    EXPECT_EQ(e->itemDataMap.size(), e->equipItemConfigMap.size());
    for (const auto& [id, stock] : e->itemDataMap) EXPECT_EQ(stock.count, 0) << id;
    EXPECT_EQ(e->getWearData().equip_id, 0);  // the spare record stays empty
}

TEST_F(EquipTest, DefaultsAndHighestLevelsFollowTheLevelTable) {
    useFixtureTables("data/equip");
    Equip* e = loadEquip();
    // Positions 4..6 have no level rows; the row of position 9 counts for nothing.
    EXPECT_EQ(e->maxLevel, (std::array<int, 6>{3, 3, 2, 0, 0, 0}));
    // Positions 4 to 6 still get their first gear, but with zero stats, as there is no level row
    // to take them from.
    EXPECT_EQ(readSave("equip.json"), "[" + gear(1, 1, 0, 1, 10, 5, 1) + "," + gear(6, 2, 0, 1, 50, 0, 4) + "," +
                                          gear(11, 3, 0, 1, 0, 3, 3) + "," + gear(16, 4, 0, 1, 0, 0, 0) + "," +
                                          gear(21, 5, 0, 1, 0, 0, 0) + "," + gear(26, 6, 0, 1, 0, 0, 0) + "]");
    EXPECT_EQ(readSave("equip_item.json"), R"([{"item_id":1,"count":0},{"item_id":2,"count":0},{"item_id":3,"count":0}])");
    // The highest level of position 4 is 0, so gear at level 1 already counts as being at the top.
    EXPECT_TRUE(e->isMaxLevel(4));
    EXPECT_FALSE(e->isMaxLevel(1));
}

TEST_F(EquipTest, LevelUpAddsTheRowWhoseIdIsTheNewLevel) {
    useFixtureTables("data/equip");
    Equip* e = loadEquip();
    // Position 2 reaches level 2 with the stats of row 2 (a row of position 1).
    EXPECT_EQ(e->uplevel(2), 1);
    const __WEAR_DATA& w = e->wearDataMap.at(2);
    EXPECT_EQ(w.level, 2);
    // The row's values are added to the present stats and do not replace them: 50 + 20 = 70 hp.
    EXPECT_EQ(w.hp, 50 + 20);
    EXPECT_EQ(w.attack, 0 + 6);
    EXPECT_EQ(w.defence, 4 + 2);
    EXPECT_NE(readSave("equip.json").find(gear(6, 2, 0, 2, 70, 6, 6)), std::string::npos);
    // The highest level of position 3 is 2, so a single step from level 1 reaches it.
    EXPECT_EQ(e->uplevel(3), 1);
    EXPECT_TRUE(e->isMaxLevel(3));

    const std::string before = fileBytes("equip.json");
    EXPECT_EQ(e->uplevel(7), 0);  // no gear at position 7: refused, nothing written
    EXPECT_EQ(fileBytes("equip.json"), before);
}

TEST_F(EquipTest, StarUpgradesClimbToThreeThenBecomeTheNextGear) {
    useFixtureTables("data/equip");
    Equip* e = loadEquip();
    // Sixteen items cover exactly the four upgrades below, which is why the count ends at 0.
    ASSERT_EQ(e->addItem(3, 16), 1);
    for (int star = 1; star <= 3; ++star) {
        ASSERT_TRUE(e->checkUpgradeItem(3)) << star;
        // The first three upgrades only raise the star; the gear id changes when the fourth starts
        // from star 3.
        EXPECT_EQ(e->upgrade(3), 1);
        EXPECT_EQ(e->wearDataMap.at(3).star, star);
        EXPECT_EQ(e->wearDataMap.at(3).equip_id, 11);
    }
    EXPECT_EQ(e->upgrade(3), 1);  // star 3: gear 11 turns into gear 12 at star 0
    const __WEAR_DATA& w = e->wearDataMap.at(3);
    EXPECT_EQ(w.equip_id, 12);
    EXPECT_EQ(w.star, 0);
    EXPECT_EQ(w.hp, 0 + 4 * 7);  // the old row's bonus, four times
    EXPECT_EQ(w.attack, 3 + 4 * 2);
    EXPECT_EQ(w.defence, 3 + 4 * 3);
    EXPECT_EQ(e->itemDataMap.at(3).count, 0);
    EXPECT_NE(readSave("equip.json").find(gear(12, 3, 0, 1, 28, 11, 15)), std::string::npos);
    EXPECT_NE(readSave("equip_item.json").find(R"({"item_id":3,"count":0})"), std::string::npos);
}

TEST_F(EquipTest, TopGradeIsNotUpgradable) {
    useFixtureTables("data/equip");
    Equip* e = Equip::instance();
    e->readEquipItemConfigFile();
    e->readEquipLevelConfigFile();
    e->readEquipConfigFile();
    // Position 1 wears gear 2 at star 3, the end of its line, while position 2 is only at star 1.
    // With 50 of each item in stock, a refusal cannot come from a shortage.
    writeSave("equip.json", "[" + gear(2, 1, 3, 1, 0, 0, 0) + "," + gear(6, 2, 1, 1, 0, 0, 0) + "]");
    writeSave("equip_item.json", R"([{"item_id":1,"count":50},{"item_id":2,"count":50},{"item_id":3,"count":50}])");
    ASSERT_EQ(e->readItemJson(), 1);
    ASSERT_EQ(e->readJson(), 1);
    EXPECT_TRUE(e->isMaxGrade(1));  // star 3 and no next gear
    EXPECT_FALSE(e->checkUpgradeItem(1));
    const std::string wornBytes = fileBytes("equip.json"), items = fileBytes("equip_item.json");
    EXPECT_EQ(e->upgrade(1), 0);  // would turn the gear into equipment 0
    EXPECT_EQ(fileBytes("equip.json"), wornBytes);
    EXPECT_EQ(fileBytes("equip_item.json"), items);
    EXPECT_EQ(e->wearDataMap.at(1).equip_id, 2);
    // A row that needs no star items is upgradable whatever the stock.
    EXPECT_FALSE(e->isMaxGrade(2));
    EXPECT_TRUE(e->checkUpgradeItem(2));
}

TEST_F(EquipTest, ItemCountsHaveNoFloorAndUnknownItemsAreRefused) {
    useFixtureTables("data/equip");
    Equip* e = loadEquip();
    ASSERT_EQ(e->addItem(1, 2), 1);
    // The count goes from 2 to 2 - 5 = -3 and the call still succeeds, so a caller has to check
    // the stock before spending.
    EXPECT_EQ(e->addItem(1, -5), 1);
    EXPECT_EQ(e->itemDataMap.at(1).count, -3);
    const std::string before = fileBytes("equip_item.json");
    EXPECT_EQ(e->addItem(99, 5), 0);
    EXPECT_EQ(fileBytes("equip_item.json"), before);
    // The refused call must not leave a new record behind, in memory or in the file.
    EXPECT_EQ(e->itemDataMap.count(99), 0u);
}

TEST_F(EquipTest, HintsPerPosition) {
    useFixtureTables("data/equip");
    Equip* e = Equip::instance();
    e->readEquipItemConfigFile();
    e->readEquipLevelConfigFile();
    e->readEquipConfigFile();
    std::string list = "[";
    const int ids[] = {1, 6, 11, 16, 21, 26};
    // All six positions wear their first gear at level 10, so the level hints depend only on the
    // player level passed to checkTip.
    for (int pos = 1; pos <= 6; ++pos) list += (pos > 1 ? "," : "") + gear(ids[pos - 1], pos, 0, 10, 0, 0, 0);
    writeSave("equip.json", list + "]");
    ASSERT_EQ(e->readJson(), 1);
    // An empty stock leaves star hints only to gear whose upgrade needs no items.
    e->save2EmptyItemStr();
    ASSERT_EQ(e->parseItemJson(), 1);

    e->checkTip(10);  // no gear below the player; every star upgrade short of items but gear 6's
    EXPECT_TRUE(e->getTip());
    // A value-initialised array is all false: gear at level 10 is not below player level 10.
    EXPECT_EQ(e->uplevelTipList, (std::array<bool, 6>{}));
    EXPECT_EQ(e->upgradeTipList, (std::array<bool, 6>{false, true, false, false, false, false}));
    EXPECT_EQ(e->tipList, e->upgradeTipList);

    // One player level more puts all six gears below the player, so each position gets a level
    // hint.
    e->checkTip(11);
    EXPECT_EQ(e->uplevelTipList, (std::array<bool, 6>{true, true, true, true, true, true}));
}

TEST_F(EquipTest, DamagedFilesLoadEmptyAndAreNeverReplaced) {
    for (const char* bytes : {kGarbageNotBase64, kGarbageBase64}) {
        // Restarting inside the loop drops the instance of the previous round, so the second kind
        // of damage is really read from disk.
        restartProcess();
        writeRaw("equip.json", bytes);
        writeRaw("equip_item.json", bytes);
        Equip* e = loadEquip();
        EXPECT_TRUE(e->wearDataMap.empty());
        EXPECT_EQ(e->getTotalAttack(), 0);
        EXPECT_EQ(e->uplevel(1), 0);
        EXPECT_EQ(e->upgrade(1), 0);
        EXPECT_EQ(e->addItem(1, 3), 0);
        // Checked after the refused calls, so it covers both loading and changing: neither may
        // write over the damaged file.
        EXPECT_EQ(fileBytes("equip.json"), bytes);
        EXPECT_EQ(fileBytes("equip_item.json"), bytes);
    }
}

TEST_F(EquipTest, SaveAndReloadGivesTheSameState) {
    Equip* e = loadEquip();
    ASSERT_EQ(e->addItem(1, 40), 1);
    ASSERT_EQ(e->addItem(5, 40), 1);
    ASSERT_EQ(e->uplevel(1), 1);
    ASSERT_EQ(e->upgrade(1), 1);
    const std::string core = e->getCoreStr(), items = e->getItemStr();
    // A copy, not a reference, because it is compared after the restart has replaced the model.
    const auto wear = e->wearDataMap.at(1);

    restartProcess();
    Equip* again = loadEquip();
    EXPECT_EQ(again->getCoreStr(), core);
    EXPECT_EQ(again->getItemStr(), items);
    const auto& w = again->wearDataMap.at(1);
    EXPECT_EQ(w.level, wear.level);
    EXPECT_EQ(w.star, 1);
    EXPECT_EQ(w.hp, wear.hp);
    // The upgrade from star 0 costs the first entry of the gear's cost list, and the lower count
    // must have survived the reload.
    EXPECT_EQ(again->itemDataMap.at(1).count, 40 - again->equipConfigMap.at(1).star_item_count[0]);
}
