// The pet requests: the screen, the choice of a pet, the level-up with fragments and the fight
// slots.
#include "tests/rules/RulesTestSupport.h"

#include "data/Account.h"
#include "data/Pet.h"

namespace {

// Tests share this setup of loaded models and two helpers that bring a pet to an exact fragment
// count or to level 1. Requests act on the pet selected last, so their order matters.
class PetRulesTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        loadAllModels();
        account = Singleton<Account>::instance();
        pet = Singleton<Pet>::instance();
    }

    // Fragments so that the pet's next level costs exactly what it holds.
    void holdExactlyTheNextCost(int petId) {
        // addFragment takes a difference, which may be negative: at a cost of 20 with 35 held it
        // gets -15.
        const int cost = pet->levelConfigMap.at(pet->getNextLevelId(petId)).cost_fragment;
        pet->addFragment(petId, cost - pet->petDataMap.at(petId).fragment_count);
    }
    // Takes a pet from level 0 to level 1: request 54 selects it and request 55 levels up the
    // selection. The pet must still be at level 0, or the check fails. A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    void own(int petId) {
        holdExactlyTheNextCost(petId);
        request(54, petId);
        request(55);
        ASSERT_EQ(pet->petDataMap.at(petId).level, 1) << petId;
    }

    Account* account = nullptr;
    Pet* pet = nullptr;
};

} // namespace

TEST_F(PetRulesTest, ScreenFillsPlacesInPetIdOrderAndLeavesTheRestEmpty) {
    // Fewer than ten pets: the places behind the last one stay empty.
    pet->petDataMap.erase(9);
    // Only the saved entries go; the config rows of pets 9 and 10 are not touched, so the empty
    // places must follow from petDataMap.
    pet->petDataMap.erase(10);
    // Selects another pet first, so that finding pet 1 selected later proves a reset by the
    // opening.
    request(54, 5);
    m_sent.clear();

    request(32);

    ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{42});
    const auto screen = m_sent.last<__L2E_SHOW_HALL_PET>(42);
    // Places count from 0 and pet ids from 1: place 7 shows pet 8.
    for (int place = 0; place < 8; ++place) {
        EXPECT_EQ(screen.petId[place], place + 1);
        EXPECT_EQ(screen.icon[place], pet->petConfigMap.at(place + 1).icon);
        EXPECT_EQ(screen.name[place], pet->petConfigMap.at(place + 1).name);
    }
    for (int place = 8; place < 10; ++place) {
        EXPECT_EQ(screen.petId[place], 0);
        EXPECT_EQ(screen.level[place], 0);
        EXPECT_EQ(screen.icon[place], "");
        EXPECT_EQ(screen.name[place], "");
    }
    // Every opening selects the pet of place 1.
    EXPECT_EQ(screen.pet, 1);
    EXPECT_EQ(Singleton<SystemLogic>::instance()->getCurrPetId(), 1);
    const __PET_LEVEL_CONFIG& next = pet->levelConfigMap.at(pet->getNextLevelId(1));
    EXPECT_EQ(screen.image, pet->petConfigMap.at(1).image);
    EXPECT_EQ(screen.skillName, pet->petConfigMap.at(1).skill_name);
    EXPECT_EQ(screen.fragmentCount, pet->petDataMap.at(1).fragment_count);
    EXPECT_EQ(screen.nextCost, next.cost_fragment);
    EXPECT_EQ(screen.nextHp, next.hp);
    EXPECT_FALSE(screen.maxLevel);
    EXPECT_EQ(screen.tips.size(), pet->canLevelUp.size());
}

TEST_F(PetRulesTest, LevelFromZeroToOneWithExactFragmentsObtainsThePet) {
    request(32);
    holdExactlyTheNextCost(1);
    // Fetched before the request, because getNextLevelId moves on to the following level once the
    // pet has risen.
    const __PET_LEVEL_CONFIG gain = pet->levelConfigMap.at(pet->getNextLevelId(1));
    const __ACCOUNT_DATA before = account->getData();
    m_sent.clear();

    request(55);

    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{66, 117, 118, 68, 118}));
    const auto up = m_sent.last<__L2E_UPDATE_PET_LEVEL>(66);
    EXPECT_EQ(up.result, 0);
    EXPECT_EQ(up.pet, 1);
    EXPECT_EQ(up.petLevel, 1);
    // The count equalled the cost, so the level-up is allowed at the boundary and leaves nothing.
    EXPECT_EQ(up.fragmentCount, 0);
    EXPECT_EQ(up.totalHp, pet->getInfo().hp);
    EXPECT_GT(m_sent.last<__L2E_UPDATE_FORCE>(117).gained, 0);
    EXPECT_EQ(account->getData().hp, before.hp + gain.hp);
    EXPECT_EQ(account->getData().attack, before.attack + gain.attack);
    std::vector<int> tipCodes;
    // Two messages with id 118 are sent and last() would show only the final one, so the entries
    // are walked in the order of sending.
    for (const auto& e : m_sent.entries())
        if (e.id == 118) tipCodes.push_back(std::any_cast<__L2E_UPDATE_HALL_TIP>(e.copy).tip);
    EXPECT_EQ(tipCodes, (std::vector<int>{2, 7}));
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_PET_TIP>(68).tips, pet->canLevelUp);
}

TEST_F(PetRulesTest, RefusedLevelUpsAnswerAloneAndSpendNothing) {
    request(32);
    // Adding the negative of the count held brings it to zero.
    pet->addFragment(1, -pet->petDataMap.at(1).fragment_count);
    m_sent.clear();
    request(55);
    ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{66});
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_PET_LEVEL>(66).result, 3);

    // Up to the highest level of its quality, then once more.
    while (!pet->isMaxLevel(1)) {
        // The cost is looked up anew for each level, so every round pays exactly and the loop
        // reaches the highest level.
        holdExactlyTheNextCost(1);
        request(55);
    }
    // With fragments in hand the refusal below cannot be the shortage answered with 3; it has to
    // be 2 for the level.
    pet->addFragment(1, 1000);
    // Taken after addFragment, so the comparison covers only what the refused request might write.
    const std::string pets = fileText("pets.json");
    const __ACCOUNT_DATA before = account->getData();
    m_sent.clear();
    request(55);
    ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{66});
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_PET_LEVEL>(66).result, 2);
    EXPECT_EQ(fileText("pets.json"), pets);
    EXPECT_EQ(account->getData().hp, before.hp);
}

TEST_F(PetRulesTest, FightSlots) {
    request(32);
    for (int petId : {4, 7, 9}) own(petId);
    // Pet 2 is owned but not placed, so its refusal below comes from the full slots and not from
    // missing ownership.
    own(2);
    request(56, 3);
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_FIGHT_PET>(67).result, 3) << "a pet not owned";
    // The order fills the slots with 4, 7 and 9, which the checks after the removal rely on.
    for (int petId : {4, 7, 9}) request(56, petId);
    m_sent.clear();

    request(56, 2);
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_FIGHT_PET>(67).result, 2) << "a fourth pet";

    // Request 57 takes a slot counted from 1, not a pet id. Clearing slot 1 removes pet 4 and the
    // others move up: 4, 7, 9 becomes 7, 9, 0.
    request(57, 1);
    const auto slots = m_sent.last<__L2E_UPDATE_FIGHT_PET>(67);
    EXPECT_EQ(slots.result, 0);
    EXPECT_EQ(slots.fightPet[0], 7);
    EXPECT_EQ(slots.fightPet[1], 9);
    EXPECT_EQ(slots.fightPet[2], 0);
    EXPECT_EQ(slots.icon[0], pet->petConfigMap.at(7).icon);
    EXPECT_EQ(slots.icon[2], "");

    // A slot the model refuses still answers what stands.
    m_sent.clear();
    // The 9 is a slot number here; pet 9 merely shares it and stays in its place.
    request(57, 9);
    ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{67});
    // The result is 0 even though nothing was removed, so only the slot contents tell that the
    // request had no effect.
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_FIGHT_PET>(67).result, 0);
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_FIGHT_PET>(67).fightPet[0], 7);
}
