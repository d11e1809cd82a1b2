// grantBoundByType over every reward kind: what it credits, how it fills the items-got entry and
// which side answer it sends.
#include "tests/rules/RulesTestSupport.h"

#include "services/GameUtils.h"
#include "data/Account.h"
#include "data/Arms.h"
#include "data/Equip.h"
#include "data/HolySword.h"
#include "data/Lucky.h"
#include "data/Pet.h"
#include "data/Proving.h"
#include "data/VIT.h"

#include <array>
#include <map>

namespace {

// The player values a reward can change, in one array so a case can say which one moves.
enum Value { kGold, kDiamond, kVit, kStone, kFame, kProvTicket, kGem, kEquipItem, kPetFragment, kNormalTicket,
             kSpecialTicket, kExp, kValueCount };
using Values = std::array<int, kValueCount>;

// An id with no entry counts as 0, so a grant that creates the entry reads as a rise from 0 and
// needs no case of its own.
template <class Map>
int countOf(const Map& map, int id) {
    const auto it = map.find(id);
    return it == map.end() ? 0 : it->second;
}

// The rows whose counts stand for the three kinds kept per id. The same ids must serve both
// snapshots, or the difference would compare two unrelated rows.
struct Ids {
    int gem = 1;
    int equipItem = 1;
    int pet = 1;
};

// Takes one snapshot of the models. The test calls it before and after the grant and compares the
// two arrays, so a new reward kind needs its value both in the enum and here.
Values readValues(const Ids& ids) {
    Values v{};
    const __ACCOUNT_DATA account = Singleton<Account>::instance()->getData();
    v[kGold] = account.gold;
    v[kDiamond] = account.diamond;
    v[kVit] = Singleton<VIT>::instance()->getTotalVIT();
    v[kStone] = Singleton<HolySword>::instance()->getInfo().stone_count;
    v[kFame] = account.fame;
    v[kProvTicket] = Singleton<Proving>::instance()->getProvData().sweep_ticket_count;
    v[kGem] = countOf(Singleton<Arms>::instance()->gemDataMap, ids.gem);
    const auto& items = Singleton<Equip>::instance()->itemDataMap;
    // The id is tested first because at() throws on a missing key, and a player may hold no row
    // for it yet.
    v[kEquipItem] = items.count(ids.equipItem) != 0 ? items.at(ids.equipItem).count : 0;
    const auto& pets = Singleton<Pet>::instance()->petDataMap;
    v[kPetFragment] = pets.count(ids.pet) != 0 ? pets.at(ids.pet).fragment_count : 0;
    v[kNormalTicket] = Singleton<Lucky>::instance()->getNormalTicket();
    v[kSpecialTicket] = Singleton<Lucky>::instance()->getSpecialTicket();
    v[kExp] = account.exp;
    return v;
}

// One reward kind with the complete result expected of it: the value that moves, the entry's texts
// and the side answer. A field left at its "none" value is checked too: nothing may move, be
// written or be sent.
struct GrantCase {
    const char* why;
    int type;
    int amount;
    // Passed on as the last argument of the call. It is the one input that separates the two kind
    // 16 rows.
    bool withExp;
    int changes;          // the Value that moves by `amount`, or -1 for none
    const char* icon;     // file under ui/common/ ("" none); "@gem", "@item", "@pet" the row's icon;
                          // "lucky:" prefix for ui/lucky/
    const char* nameKey;  // text-table key of the entry's name, "" none
    bool fragment;
    int sideAnswer;       // L2E id sent after the credit, 0 none
    int tipCode;          // for side answer 118
};

// Traced for the first row: type 1 with 500 must raise kGold by 500 and leave the other values
// alone, fill the entry with ui/common/drop-16.png and the text of "gold", and send 113 alone.
const GrantCase kCases[] = {
    {"gold: the account, the gold answer", 1, 500, false, kGold, "drop-16.png", "gold", false, 113, 0},
    {"diamonds: the diamond answer", 2, 30, false, kDiamond, "drop-17.png", "diamond", false, 114, 0},
    {"VIT: into the bought pool, the VIT answer", 3, 20, false, kVit, "tilibiao.png", "VIT", false, 115, 0},
    {"stones: the holy-sword dot", 4, 15, false, kStone, "hunshi.png", "stone", false, 118, 3},
    {"fame: the arms dot", 5, 40, false, kFame, "shengwang.png", "fame", false, 118, 4},
    {"proving tickets: no answer at all", 6, 2, false, kProvTicket, "saodangquan.png", "prov_ticket", false, 0, 0},
    {"gems: the gem's own icon, the arms dot", 7, 3, false, kGem, "@gem", "gem", false, 118, 4},
    {"upgrade items: the item's icon, the equipment dot", 8, 4, false, kEquipItem, "@item", "equip_item_fragment",
     false, 118, 1},
    {"pet fragments: the only kind with the fragment mark", 9, 5, false, kPetFragment, "@pet", "pet_fragment", true,
     118, 2},
    {"normal draw tickets: lucky folder, no answer", 10, 1, false, kNormalTicket, "lucky:chouqu1.png",
     "normal_draw_ticket", false, 0, 0},
    {"special draw tickets: lucky folder, no answer", 11, 2, false, kSpecialTicket, "lucky:chouqu2.png",
     "special_draw_ticket", false, 0, 0},
    {"experience where the handler's table has it", 16, 10, true, kExp, "jingyan.png", "exp", false, 116, 0},
    {"experience where it does not: nothing credited", 16, 10, false, -1, "", "", false, 0, 0},
    {"a VIP privilege kind: only the amount stays", 13, 7, false, -1, "", "", false, 0, 0},
    {"kind 0", 0, 7, false, -1, "", "", false, 0, 0},
    {"above 16", 17, 7, false, -1, "", "", false, 0, 0},
};

// Joins the rules fixture with a table row as parameter, so each row runs as its own test with its
// own set-up.
class GrantBoundByTypeTest : public RulesTest, public ::testing::WithParamInterface<GrantCase> {};

} // namespace

TEST_P(GrantBoundByTypeTest, CreditsFillsTheEntryAndAnswers) {
    const GrantCase& c = GetParam();
    SCOPED_TRACE(c.why);
    SystemLogic* rules = loadAllModels();

    Ids ids;
    const auto& gems = Singleton<Arms>::instance()->gemConfigMap;
    // The gem id comes from the loaded table because its icon is looked up there later with at(),
    // which throws for an id the table lacks.
    if (!gems.empty()) ids.gem = gems.begin()->first;
    // Kinds 7, 8 and 9 need to know which gem, item or pet is meant. The other kinds are called
    // with 0.
    const int itemId = c.type == 7 ? ids.gem : c.type == 8 ? ids.equipItem : c.type == 9 ? ids.pet : 0;

    const Values before = readValues(ids);
    __L2E_SHOW_GET got;
    // An entry other than the first, so that code writing to a fixed position 0 would be caught by
    // the loop over the other entries.
    constexpr int kEntry = 2;
    rules->grantBoundByType(c.type, itemId, c.amount, got, kEntry, c.withExp);
    const Values after = readValues(ids);

    // The whole array is compared, not just the value that should move, so a reward that also
    // changes another value fails. A row with changes at -1 expects the snapshot unchanged, and
    // the guard keeps -1 from being used as an index.
    Values expected = before;
    if (c.changes >= 0) expected[c.changes] += c.amount;
    EXPECT_EQ(after, expected);

    std::string icon;
    const std::string spec = c.icon;
    // Turns the short form of the table into the full path. For "lucky:chouqu1.png", substr(6)
    // drops the six characters of the prefix and leaves ui/lucky/chouqu1.png. An empty form stays
    // empty, without a folder.
    if (spec == "@gem") icon = "ui/common/" + gems.at(ids.gem).icon;
    else if (spec == "@item") icon = "ui/common/" + Singleton<Equip>::instance()->equipItemConfigMap.at(ids.equipItem).icon;
    else if (spec == "@pet") icon = "ui/common/" + Singleton<Pet>::instance()->petConfigMap.at(ids.pet).icon;
    else if (spec.rfind("lucky:", 0) == 0) icon = "ui/lucky/" + spec.substr(6);
    else if (!spec.empty()) icon = "ui/common/" + spec;
    EXPECT_EQ(got.icon[kEntry], icon);
    const std::string name = *c.nameKey != '\0' ? StringData::shared()->stringFromKey(c.nameKey) : "";
    EXPECT_EQ(got.name[kEntry], name);
    // Two empty names would also compare equal, so a missing text has to be caught separately.
    if (*c.nameKey != '\0') {
        EXPECT_FALSE(name.empty()) << "the text table lacks " << c.nameKey;
    }
    // The amount is expected for the refused kinds as well: kind 0 with 7 credits nothing but
    // still leaves 7 in the entry.
    EXPECT_EQ(got.count[kEntry], c.amount);
    EXPECT_EQ(got.fragment[kEntry], c.fragment);
    for (int j = 0; j < kShowGetEntries; ++j) {
        if (j == kEntry) continue;
        EXPECT_EQ(got.count[j], 0) << j;
        EXPECT_FALSE(got.fragment[j]) << j;
        EXPECT_TRUE(got.icon[j].empty()) << j;
    }

    // The handler sends the list itself; the rule sends only the side answer of its kind.
    const std::vector<int> expectedIds = c.sideAnswer != 0 ? std::vector<int>{c.sideAnswer} : std::vector<int>{};
    // Comparing the full list also proves that no second answer went out, and for a row with 0
    // that nothing was sent.
    EXPECT_EQ(m_sent.l2eIds(), expectedIds);
    const __ACCOUNT_DATA account = Singleton<Account>::instance()->getData();
    // The answers must carry the model's total after the credit, not the amount granted, so the
    // account is read again after the call.
    switch (c.sideAnswer) {
    case 113: EXPECT_EQ(m_sent.last<__L2E_UPDATE_GOLD>(113).gold, account.gold); break;
    case 114: EXPECT_EQ(m_sent.last<__L2E_UPDATE_DIAMOND>(114).diamond, account.diamond); break;
    case 115: {
        const auto vit = m_sent.last<__L2E_UPDATE_VIT>(115);
        EXPECT_EQ(vit.vit, Singleton<VIT>::instance()->getTotalVIT());
        EXPECT_EQ(vit.vitCap, Singleton<VIT>::instance()->getMaxBaseVIT());
        break;
    }
    // Several kinds share answer 118, so the tip code tells which dot is meant, and the flag must
    // agree with what that model reports now.
    case 118: {
        const auto tip = m_sent.last<__L2E_UPDATE_HALL_TIP>(118);
        EXPECT_EQ(tip.tip, c.tipCode);
        bool flag = false;
        switch (c.tipCode) {
        case 1: flag = Singleton<Equip>::instance()->getTip(); break;
        case 2: flag = Singleton<Pet>::instance()->getTip(); break;
        case 3: flag = Singleton<HolySword>::instance()->getTip(); break;
        case 4: flag = Singleton<Arms>::instance()->getTip(); break;
        default: break;
        }
        EXPECT_EQ(tip.flag != 0, flag);
        break;
    }
    case 116: EXPECT_EQ(m_sent.last<__L2E_UPDATE_EXP>(116).level, account.level); break;
    default: break;
    }
}

INSTANTIATE_TEST_SUITE_P(RewardKinds, GrantBoundByTypeTest, ::testing::ValuesIn(kCases));

TEST_F(RulesTest, GrantedExperienceOverTwoLevelsSendsOneRecordWithTheFinalLevel) {
    SystemLogic* rules = loadAllModels();
    const auto& levels = Singleton<Account>::instance()->uplevelConfigMap;
    // Level 3 must not be the last one: at the highest level the bar reads 100 of 100, and the
    // progress and span expected below would not hold.
    ASSERT_GE(levels.size(), 4u) << "the sample level table is too short for this case";
    ASSERT_EQ(Singleton<Account>::instance()->getData().level, 1);

    // Exactly the experience that leaves level 2: level 3, no progress into it yet.
    __L2E_SHOW_GET got;
    // The thresholds are running totals, so one grant from level 1 passes two of them. With
    // thresholds of 300 and 700 for levels 2 and 3, granting 300 gives level 3, progress 0 and a
    // span of 400.
    rules->grantBoundByType(16, 0, levels.at(2).exp_thres, got, 0, true);

    ASSERT_EQ(m_sent.count(116), 1);
    const auto exp = m_sent.last<__L2E_UPDATE_EXP>(116);
    EXPECT_EQ(exp.level, 3);
    // This is a flag, not a number of levels: it is 1 although two levels were gained.
    EXPECT_EQ(exp.levelUp, 1);
    EXPECT_EQ(exp.expProgress, 0);
    EXPECT_EQ(exp.expSpan, levels.at(3).exp_thres - levels.at(2).exp_thres);
    EXPECT_EQ(exp.force, Singleton<Account>::instance()->getForce());
}

TEST_F(RulesTest, GrantedExperienceAtTheHighestLevelShowsAFullBar) {
    SystemLogic* rules = loadAllModels();
    const auto& levels = Singleton<Account>::instance()->uplevelConfigMap;
    __L2E_SHOW_GET got;
    // The last threshold plus 1000 passes all the others, whatever the table holds. The check
    // after it relies on levels numbered from 1 without gaps, so that the last level equals the
    // table's size.
    rules->grantBoundByType(16, 0, levels.rbegin()->second.exp_thres + 1000, got, 0, true);
    ASSERT_EQ(Singleton<Account>::instance()->getData().level, static_cast<int>(levels.size()));
    m_sent.clear();

    // At the top there is no next threshold to measure against, so both numbers are a fixed 100
    // and further experience raises no level.
    rules->grantBoundByType(16, 0, 50, got, 1, true);
    const auto exp = m_sent.last<__L2E_UPDATE_EXP>(116);
    EXPECT_EQ(exp.expProgress, 100);
    EXPECT_EQ(exp.expSpan, 100);
    EXPECT_EQ(exp.levelUp, 0);
}

TEST_F(RulesTest, GrantIntoAnEntryOutsideTheListCreditsNothing) {
    SystemLogic* rules = loadAllModels();
    const int gold = Singleton<Account>::instance()->getData().gold;
    __L2E_SHOW_GET got;
    // The two indexes just outside the list: one past the last entry and one before the first. The
    // index has to be checked before the credit, or the gold would move even though no entry could
    // show it.
    rules->grantBoundByType(1, 0, 100, got, kShowGetEntries, false);
    rules->grantBoundByType(1, 0, 100, got, -1, false);
    EXPECT_EQ(Singleton<Account>::instance()->getData().gold, gold);
    EXPECT_TRUE(m_sent.l2eIds().empty());
}
