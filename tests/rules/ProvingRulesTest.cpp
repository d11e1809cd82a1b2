// The proving ground's rules: the duel blow by blow, knock-outs, wins and their rewards, resets,
// tickets, the daily refresh, and the fighters kept across launches.
#include "tests/rules/RulesTestSupport.h"

#include "services/GameUtils.h"
#include "data/Account.h"
#include "data/HolySword.h"
#include "data/Pet.h"
#include "data/Proving.h"

namespace {

// One row of prov_fighter.json. The crit fields default to 0, so a duel's numbers stay plain
// subtraction unless a test sets them.
struct Fighter {
    int petId, hp, level, maxHp, attack, critRate = 0, critPercent = 0;
};

// Joins the rows by hand: the comma goes before each row but the first, so an empty list gives
// "[]", still valid JSON.
std::string fightersSave(std::initializer_list<Fighter> fighters) {
    std::string json = "[";
    bool first = true;
    for (const Fighter& f : fighters) {
        json += GameUtils::format(
            R"(%s{"pet_id":%d,"pet_hp":%d,"pet_level":%d,"max_hp":%d,"pet_attack":%d,"crit_rate":%d,"crit_percent":%d})",
            first ? "" : ",", f.petId, f.hp, f.level, f.maxHp, f.attack, f.critRate, f.critPercent);
        first = false;
    }
    return json + "]";
}

// The parameters run HP, max HP, attack, but the JSON has attack before max HP, so the format
// arguments are reordered; keep both orders in step when adding a field.
std::string stageSave(int stage, int guardHp, int guardMaxHp, int guardAttack, int tickets = 5, int resets = 3) {
    return GameUtils::format(R"({"proving_stage":%d,"max_reset_count":3,"reset_count":%d,"sweep_ticket_count":%d,)"
                             R"("pet_hp":%d,"pet_attack":%d,"pet_max_hp":%d,"attack_direct":0})",
                             stage, resets, tickets, guardHp, guardAttack, guardMaxHp);
}

// Pets 1 and 2 owned at level 1, pets 3 to 10 not.
std::string twoPets() {
    std::string json = "[";
    for (int id = 1; id <= 10; ++id) {
        json += GameUtils::format(R"(%s{"pet_id":%d,"level":%d,"fragment_count":0})", id == 1 ? "" : ",", id,
                                  id <= 2 ? 1 : 0);
    }
    return json + "]";
}

} // namespace

class ProvingRulesTest : public RulesTest {
protected:
    // Saves as given, every model loaded, the proving ground opened (E2L 36).
    void open(const std::string& stage, const std::string& fighters) {
        // The three saves must be on disk before loadAllModels runs the load steps. The final
        // clear drops what the opening request sent, so a test sees only its own records.
        writeSave("pets.json", twoPets());
        writeSave("prov_info.json", stage);
        writeSave("prov_fighter.json", fighters);
        loadAllModels();
        request(__E2L_UPDATE_ONE_VALUE{.id = 36, .value = 0});
        m_sent.clear();
    }
    // Requests that need no value. As used below, 76 sends in a fighter, 77 starts the duel with
    // its first blow, 78 plays each following step, 79 moves to the next stage, 80 replaces a
    // beaten fighter and 81 resets.
    void e2l(int id) { request(__E2L_UPDATE_ONE_VALUE{.id = id, .value = 0}); }
    // Looked up on each call because restartProcess destroys the singletons; a pointer kept across
    // it would dangle.
    Proving* proving() { return Singleton<Proving>::instance(); }
    Account* account() { return Singleton<Account>::instance(); }
};

TEST_F(ProvingRulesTest, ADuelBlowByBlowToTheWin) {
    open(stageSave(1, 100, 100, 50), fightersSave({{1, 120, 1, 120, 40}, {2, 90, 1, 90, 30}}));
    e2l(76);
    const auto sent = m_sent.last<__L2E_CONFIRM_PROV_FIGHTER>(89);
    EXPECT_EQ(sent.result, 0);
    EXPECT_EQ(sent.petId, 1);
    // Sending in a fighter costs one of the 5 tickets stageSave gives by default.
    EXPECT_EQ(sent.tickets, 4);

    struct Blow {
        int side, hp, maxHp;
    };
    // Side 1 is the fighter striking, side 0 the guard; hp is what the struck one has left. The
    // guard goes 100 - 40 = 60, 20, then 0 rather than -20; the fighter goes 120 - 50 = 70, then
    // 20.
    const Blow blows[] = {{1, 60, 100}, {0, 70, 120}, {1, 20, 100}, {0, 20, 120}, {1, 0, 100}};
    m_sent.clear();
    e2l(77);
    for (std::size_t i = 0; i < std::size(blows); ++i) {
        const auto blow = m_sent.last<__L2E_PROV_FIGHT>(90);
        EXPECT_EQ(blow.side, blows[i].side) << "blow " << i;
        EXPECT_EQ(blow.hp, blows[i].hp) << "blow " << i;
        EXPECT_EQ(blow.maxHp, blows[i].maxHp) << "blow " << i;
        // Without this clear, a step that sent no blow would go unnoticed, since last() would
        // return the previous one. After the fifth blow, the closing 78 brings the win records
        // checked below the loop.
        m_sent.clear();
        e2l(78);
    }
    // The guard is down: the win and its rewards.
    const auto& row = proving()->getStageMap().at(1);
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{91, 113, 118, 118}));
    const auto win = m_sent.last<__L2E_PROV_WIN>(91);
    EXPECT_EQ(win.dropGold, row.drop_gold);
    EXPECT_EQ(win.dropStone, row.drop_stone);
    // Read after the win, so the rewards are already in both baselines and any further payment
    // would show.
    const int gold = account()->getData().gold;
    const int stones = Singleton<HolySword>::instance()->getInfo().stone_count;

    // A beaten guard pays once, until the stage moves on.
    m_sent.clear();
    e2l(78);
    EXPECT_TRUE(m_sent.l2eIds().empty());
    EXPECT_EQ(account()->getData().gold, gold);
    EXPECT_EQ(Singleton<HolySword>::instance()->getInfo().stone_count, stones);

    e2l(79);
    const auto next = m_sent.last<__L2E_CONFIRM_PROV_STAGE>(88);
    EXPECT_EQ(next.result, 0);
    EXPECT_EQ(next.stage, 2);
    EXPECT_EQ(next.guardHp, proving()->getStageMap().at(2).hp);
}

TEST_F(ProvingRulesTest, CriticalBlowsAddTheirPercent) {
    // Only the fighter's first blow is read, so the guard's attack plays no part: 100 - 60 leaves
    // 40, where a plain blow would leave 60.
    open(stageSave(1, 100, 100, 1), fightersSave({{1, 120, 1, 120, 40, 100, 50}}));
    e2l(76);
    m_sent.clear();
    e2l(77);
    EXPECT_EQ(m_sent.last<__L2E_PROV_FIGHT>(90).hp, 40) << "40 + 40 x 50 / 100 = 60 a blow";
}

TEST_F(ProvingRulesTest, AKnockOutSendsInTheNextLivingFighterOrNone) {
    // The guard's 1000 HP outlasts the fighter's 40, while its attack of 120 takes all of pet 1's
    // 120 HP in one blow. The 78 after that reports the loss instead of another blow.
    open(stageSave(1, 1000, 1000, 120), fightersSave({{1, 120, 1, 120, 40}, {2, 90, 1, 90, 30}}));
    e2l(76);
    e2l(77);  // the fighter strikes
    e2l(78);  // the guard strikes: 0 left
    m_sent.clear();
    e2l(78);
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{92});
    EXPECT_EQ(m_sent.last<__L2E_PROV_LOSE>(92).petId, 1);
    m_sent.clear();
    e2l(80);
    const auto next = m_sent.last<__L2E_CONFIRM_PROV_FIGHTER>(89);
    EXPECT_EQ(next.result, 0);
    EXPECT_EQ(next.petId, 2);
    m_sent.clear();
    e2l(77);
    EXPECT_EQ(m_sent.last<__L2E_PROV_FIGHT>(90).side, 1) << "a new fighter strikes first";

    // The same duel on fresh models, now with pet 2 saved at 0 HP: it is passed over, and with
    // nobody left standing request 80 answers 2.
    restartProcess();
    open(stageSave(1, 1000, 1000, 120), fightersSave({{1, 120, 1, 120, 40}, {2, 0, 1, 90, 30}}));
    e2l(76);
    e2l(77);
    e2l(78);
    e2l(78);
    m_sent.clear();
    e2l(80);
    EXPECT_EQ(m_sent.last<__L2E_CONFIRM_PROV_FIGHTER>(89).result, 2);
}

TEST_F(ProvingRulesTest, TheLastStageWonCannotMoveOn) {
    // Must stay the last stage of the sample table, or request 79 would find a next one. The
    // guard's 10 HP fall to the first blow.
    const int last = 10;
    open(stageSave(last, 10, 10, 1), fightersSave({{1, 120, 1, 120, 40}}));
    e2l(76);
    e2l(77);
    m_sent.clear();
    e2l(78);
    EXPECT_EQ(m_sent.count(91), 1);
    m_sent.clear();
    e2l(79);
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{88});
    EXPECT_EQ(m_sent.last<__L2E_CONFIRM_PROV_STAGE>(88).result, 2);
}

TEST_F(ProvingRulesTest, BuyingTickets) {
    open(stageSave(1, 100, 100, 10, 2), fightersSave({{1, 120, 1, 120, 40}}));
    struct Case {
        int diamonds, count, result;
    };
    // Three tickets cost 30 diamonds, so 29 fall short. Zero and negative counts are refused too,
    // and the largest int times 10 no longer fits an int. Each refusal must leave diamonds and
    // tickets untouched.
    const Case refused[] = {{29, 3, 1}, {1000, 0, 1}, {1000, -2, 1}, {1000, 2147483647, 1}};
    for (const Case& c : refused) {
        setDiamonds(c.diamonds);
        m_sent.clear();
        request(__E2L_UPDATE_ONE_VALUE{.id = 82, .value = c.count});
        EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{94}) << c.count;
        EXPECT_EQ(m_sent.last<__L2E_PROV_ADD_TICKET>(94).result, c.result) << c.count;
        EXPECT_EQ(account()->getData().diamond, c.diamonds) << c.count;
        EXPECT_EQ(proving()->getProvData().sweep_ticket_count, 2) << c.count;
    }
    setDiamonds(30);
    m_sent.clear();
    request(__E2L_UPDATE_ONE_VALUE{.id = 82, .value = 3});
    // The paid 30 diamonds are announced before the ticket result; 2 + 3 gives 5 tickets.
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{114, 94}));
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_DIAMOND>(114).diamond, 0);
    const auto bought = m_sent.last<__L2E_PROV_ADD_TICKET>(94);
    EXPECT_EQ(bought.result, 0);
    EXPECT_EQ(bought.tickets, 5);
}

TEST_F(ProvingRulesTest, ResetAndDailyRefresh) {
    // Stage 4 with one reset left and pet 1 knocked out: the reset must return to stage 1, revive
    // pet 1 and use up that reset, so a second one is refused with 2.
    open(stageSave(4, 10, 500, 10, 5, 1), fightersSave({{1, 0, 1, 120, 40}, {2, 30, 1, 90, 30}}));
    e2l(81);
    const auto reset = m_sent.last<__L2E_PROV_RESET>(93);
    EXPECT_EQ(reset.result, 0);
    EXPECT_EQ(reset.resets, 0);
    EXPECT_EQ(reset.stage, 1);
    // These arrays are indexed by pet id minus one.
    EXPECT_EQ(reset.alive[0], 1);
    EXPECT_EQ(reset.alive[1], 1);
    EXPECT_EQ(reset.locked[2], 1) << "pet 3 is not owned";
    m_sent.clear();
    e2l(81);
    EXPECT_EQ(m_sent.last<__L2E_PROV_RESET>(93).result, 2);

    m_sent.clear();
    // Timer 7 restores the resets from 0 to the save's max_reset_count of 3 and asks for timer 7
    // again, which keeps the refresh recurring.
    timeEvent(7);
    ASSERT_EQ(m_sent.timerRequests().size(), 1u);
    EXPECT_EQ(m_sent.timerRequests()[0].id, 7);
    EXPECT_EQ(m_sent.last<__L2E_PROV_REFRESH_RESET>(95).resets, 3);
}

TEST_F(ProvingRulesTest, FightersAreKeptAcrossLaunchesOnePerPet) {
    // Does not use open(), which would write the proving saves; here the game has to create its
    // own fighters.
    writeSave("pets.json", twoPets());
    loadAllModels();
    request(__E2L_UPDATE_ONE_VALUE{.id = 36, .value = 0});
    const auto shown = m_sent.last<__L2E_SHOW_HALL_PROV>(46);
    EXPECT_EQ(shown.fighterPetId[0], 1);
    EXPECT_EQ(shown.locked[0], 0);
    EXPECT_EQ(shown.locked[2], 1);
    EXPECT_EQ(static_cast<int>(shown.stageIcons.size()), static_cast<int>(proving()->getStageMap().size()));
    e2l(76);
    e2l(77);
    e2l(78);  // the guard strikes pet 1
    // Taken from memory before the restart, to compare with what the next launch loads from disk.
    const int hpLeft = proving()->getFighterMap().at(1).pet_hp;

    restartProcess();
    loadAllModels();
    request(__E2L_UPDATE_ONE_VALUE{.id = 36, .value = 0});
    eng::json::Document doc;
    doc.Parse(readSave("prov_fighter.json").c_str());
    ASSERT_TRUE(doc.IsArray());
    // One row per configured pet, owned or not; opening the proving ground a second time must not
    // append duplicates.
    EXPECT_EQ(static_cast<int>(doc.Size()), static_cast<int>(Singleton<Pet>::instance()->petConfigMap.size()));
    EXPECT_EQ(proving()->getFighterMap().at(1).pet_hp, hpLeft);
}
