// The proving ground: the stands and fighters from the opening record, the duel chain against
// scripted answers with its exact requests, a stop request honoured at each step, refusals, the
// reset, the hit-point percent, and the ticket purchase popup.
#include "tests/views/ViewsTestSupport.h"

#include "engine/studio/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "views/HallProvLayer.h"

#include <deque>

namespace {

using namespace viewtest;

// Arrays count from 0 while the list's tags count from 1: index 2, knocked out, is tag 3, and the
// locked indexes from 6 up start at tag 7.
__L2E_SHOW_HALL_PROV provRecord() {
    __L2E_SHOW_HALL_PROV r;
    r.tickets = 5;
    r.resets = 2;
    for (int i = 0; i < kProvFighters; ++i) {
        r.fighterPetId[i] = i + 1;
        r.fighterIcon[i] = "pet" + std::to_string(i + 1) + ".png";
        r.locked[i] = i >= 6 ? 1 : 0;
        r.alive[i] = i == 2 ? 0 : 1;
    }
    r.stage = 1;
    r.guardHp = 37;
    r.guardMaxHp = 120;
    r.guardIcon = "guard1.png";
    r.guardLevel = 3;
    r.dropGold = 50;
    r.dropStone = 2;
    // Fifty icons give fifty stands, which is why a later test can use stage 51 as one without a
    // stand. The names cycle through five pictures: k = 1 gives stage2.png and k = 5 gives
    // stage1.png.
    for (int k = 1; k <= 50; ++k) r.stageIcons.push_back("stage" + std::to_string(k % 5 + 1) + ".png");
    return r;
}

// The result field keeps its default, which the layer takes as consent; a refusal has to set it,
// as the refusal test does with 2.
__L2E_CONFIRM_PROV_STAGE stageAnswer(int stage, int hp = 120) {
    __L2E_CONFIRM_PROV_STAGE r;
    r.stage = stage;
    r.guardHp = hp;
    r.guardMaxHp = 120;
    r.guardIcon = "guard.png";
    r.guardLevel = stage;
    r.dropGold = 10 * stage;
    return r;
}

// Only result 0 carries a fighter. With any other result the remaining fields keep their defaults,
// and the run ends on the refusal.
__L2E_CONFIRM_PROV_FIGHTER fighterAnswer(int result = 0) {
    __L2E_CONFIRM_PROV_FIGHTER r;
    r.result = result;
    if (result == 0) {
        r.petId = 1;
        r.icon = "pet1.png";
        r.hp = 80;
        r.maxHp = 100;
        r.level = 2;
        r.tickets = 4;
    }
    return r;
}

bool shown(eng::Node* n) { return n != nullptr && n->isVisibleInTree(); }

class HallProvLayerTest : public ViewsTest {
protected:
    // The hall's own requests are settled and cleared before the record arrives, so what is sent
    // afterwards comes from the proving ground. Returns null if the layer did not open.
    ProvLayer* open(const __L2E_SHOW_HALL_PROV& record = provRecord()) {
        showHall(openHallSnapshot());
        settle();  // the hall's own opening requests
        clearSent();
        answer(record);
        settle();
        return findInScene<ProvLayer>();
    }
public:
    // The rules' answers, in order, per request id.
    template <typename Record>
    void script(int id, Record record) {
        // The handler is registered with the first answer for an id; later calls only append to
        // its queue.
        if (m_script.find(id) == m_script.end()) {
            onRequest(id, [this, id](const Sent&) {
                // The queue is looked up at the time of the request, so an id that was cleared or
                // has run out gets no answer and the chain halts there.
                auto& queue = m_script[id];
                if (queue.empty()) return;
                // The answer leaves the queue before it runs, because it may lead to another
                // request with the same id, which must find the following answer at the front.
                auto next = std::move(queue.front());
                queue.pop_front();
                next();
            });
        }
        // The record is captured by value, since callers pass temporaries that are gone by the
        // time the request comes.
        m_script[id].push_back([this, record] { answer(record); });
    }
protected:
    bool tap(const std::string& path) {
        const bool hit = tapPath(path);
        step();
        return hit;
    }
    // Without the button a placeholder text is returned, so a comparison fails with a readable
    // message instead of dereferencing null.
    std::string startTitle() {
        auto* b = dynamic_cast<eng::ui::Button*>(node("bg_img/start_button"));
        return b != nullptr ? b->getTitleText() : "<no start button>";
    }
    // The chain's requests after a start (the start itself included).
    std::vector<int> chain() {
        // Keeps only ids 75 to 80, in sending order, so requests such as 106 on opening, 81 and 82
        // do not disturb the comparison.
        std::vector<int> ids;
        for (int id : sentIds())
            if (id >= 75 && id <= 80) ids.push_back(id);
        return ids;
    }

    std::map<int, std::deque<std::function<void()>>> m_script;
};

TEST_F(HallProvLayerTest, TheOpeningFillsTheStandAndTheFighters) {
    ProvLayer* prov = open();
    ASSERT_NE(prov, nullptr);
    ASSERT_NE(lastSent(106), nullptr);
    EXPECT_EQ(lastSent(106)->word(1), 15);
    // 37 * 100 / 120 is 30.8, and the percent is cut down to 30, not rounded up.
    EXPECT_EQ(textAt("stage_scroll/#1/defence_bg/hp_bar/hp_text"), "30%") << "37 of 120";
    EXPECT_EQ(textAt("stage_scroll/#1/bounds_bg/gold_count_text"), "50");
    EXPECT_EQ(textAt("stage_scroll/#7/stage_text"), "Stage 7");
    // The guard's level in the record is 3, so the third mark is shown and the fourth is not.
    EXPECT_TRUE(shown(node("stage_scroll/#1/defence_bg/#3")));
    EXPECT_FALSE(shown(node("stage_scroll/#1/defence_bg/#4")));
    EXPECT_EQ(textAt("bg_img/ticket_count_text"), "5");
    auto* list = dynamic_cast<eng::ui::ListView*>(node("bg_img/fighter_list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 10u);
    EXPECT_TRUE(shown(list->getChildByTag(3)->getChildByName("dead_flag1"))) << "knocked out";
    EXPECT_FALSE(shown(list->getChildByTag(1)->getChildByName("dead_flag1")));
    EXPECT_FALSE(shown(list->getChildByTag(8)->getChildByName("dead_flag1"))) << "locked: no marks";
    EXPECT_EQ(list->getChildByTag(8)->getColor(), eng::Color3B::GRAY);
}

TEST_F(HallProvLayerTest, TheChainRunsFromStageToStageUntilARefusal) {
    ProvLayer* prov = open();
    // Round one: stage 1, a fighter, a blow that leaves the guard 20 of 120, and a win. Request 79
    // then moves on to stage 2, where the fighter drops to 0 and loses. Request 80 asks for the
    // next fighter and is refused with 3, which ends the run. Ids 76, 77 and 78 are scripted twice
    // and answered in the order queued.
    script(75, stageAnswer(1, 37));
    script(76, fighterAnswer());
    script(77, __L2E_PROV_FIGHT{.id = 90, .side = 1, .hp = 20, .maxHp = 120});
    script(78, __L2E_PROV_WIN{.id = 91, .dropGold = 10, .dropStone = 1});
    script(79, stageAnswer(2));
    script(76, fighterAnswer());
    script(77, __L2E_PROV_FIGHT{.id = 90, .side = 0, .hp = 0, .maxHp = 100});
    script(78, __L2E_PROV_LOSE{.id = 92, .petId = 1});
    script(80, fighterAnswer(3));

    ASSERT_TRUE(tap("bg_img/start_button"));
    EXPECT_TRUE(prov->running());
    EXPECT_EQ(startTitle(), "Stop");
    settle(600);
    EXPECT_EQ(chain(), (std::vector<int>{75, 76, 77, 78, 79, 76, 77, 78, 80}));
    EXPECT_FALSE(prov->running());
    EXPECT_EQ(startTitle(), "Start");
    EXPECT_EQ(prov->currentStage(), 2);
    // 20 of 120 is 16.7 percent, cut to 16. The first stand keeps this value after the run has
    // moved on to stage 2.
    EXPECT_EQ(textAt("stage_scroll/#1/defence_bg/hp_bar/hp_text"), "16%") << "the blow on the guard";
    EXPECT_TRUE(shown(node("bg_img/fighter_list/#1/dead_flag2")));
    EXPECT_FALSE(prov->rewardLayer()->isVisible());
    EXPECT_TRUE(prov->standTimeline(2)->isLooping()) << "back to play";
}

TEST_F(HallProvLayerTest, ASecondPressStopsTheRunAtTheEndOfEachStep) {
    struct Case {
        const char* name;
        std::vector<int> chain;  // the requests sent before the stop
        std::function<void(HallProvLayerTest&)> arrange;
    };
    // Each case scripts answers only up to the step where the stop is due, and its chain lists the
    // requests up to there. An extra request would make the chain longer and fail the comparison,
    // even though nothing answers it.
    const Case cases[] = {
        {"stage", {75}, [](HallProvLayerTest& t) { t.script(75, stageAnswer(1)); }},
        {"fighter", {75, 76}, [](HallProvLayerTest& t) {
             t.script(75, stageAnswer(1));
             t.script(76, fighterAnswer());
         }},
        {"blow", {75, 76, 77}, [](HallProvLayerTest& t) {
             t.script(75, stageAnswer(1));
             t.script(76, fighterAnswer());
             t.script(77, __L2E_PROV_FIGHT{.id = 90, .side = 0, .hp = 50, .maxHp = 100});
         }},
        {"knock-out", {75, 76, 77, 78}, [](HallProvLayerTest& t) {
             t.script(75, stageAnswer(1));
             t.script(76, fighterAnswer());
             t.script(77, __L2E_PROV_FIGHT{.id = 90, .side = 0, .hp = 0, .maxHp = 100});
             t.script(78, __L2E_PROV_LOSE{.id = 92, .petId = 12});  // no such fighter: no marks
         }},
    };
    for (const Case& c : cases) {
        ProvLayer* prov = open();
        ASSERT_NE(prov, nullptr);
        m_script.clear();
        c.arrange(*this);
        ASSERT_TRUE(tap("bg_img/start_button"));
        // The second press comes while the answer to the step's request animates.
        for (int f = 0; f < 600 && chain().size() < c.chain.size(); ++f) step();
        ASSERT_TRUE(tap("bg_img/start_button"));
        EXPECT_TRUE(prov->stopRequested()) << c.name;
        EXPECT_TRUE(prov->running()) << c.name << ": the second press only asks";
        settle(600);
        EXPECT_EQ(chain(), c.chain) << c.name;
        EXPECT_FALSE(prov->running()) << c.name;
        EXPECT_EQ(startTitle(), "Start") << c.name;
        // The layer is removed and the sent list cleared, so the next case opens a fresh layer and
        // counts its chain from nothing.
        prov->removeFromParent();
        step();
        clearSent();
    }
}

TEST_F(HallProvLayerTest, RefusalsAndStandlessStagesGoIdle) {
    ProvLayer* prov = open();
    script(75, stageAnswer(1));
    script(76, fighterAnswer(3));
    ASSERT_TRUE(tap("bg_img/start_button"));
    settle(200);
    EXPECT_EQ(chain(), (std::vector<int>{75, 76}));
    EXPECT_FALSE(prov->running());

    clearSent();
    m_script.clear();
    __L2E_CONFIRM_PROV_STAGE won;
    // A refused stage ends the run within the tap itself, so running() is checked without
    // settling.
    won.result = 2;
    script(75, won);
    ASSERT_TRUE(tap("bg_img/start_button"));
    EXPECT_FALSE(prov->running());

    m_script.clear();
    clearSent();
    script(75, stageAnswer(51));
    ASSERT_TRUE(tap("bg_img/start_button"));
    settle(100);
    EXPECT_EQ(chain(), std::vector<int>{75}) << "a stage without a stand ends the run";
    EXPECT_FALSE(prov->running());
}

TEST_F(HallProvLayerTest, ResetAndTheButtonsOnlyWhileIdle) {
    auto record = provRecord();
    record.guardMaxHp = 0;  // data can make it 0
    ProvLayer* prov = open(record);
    // With a maximum of 0 there is no ratio to compute, and the bar has to show 0%.
    EXPECT_EQ(textAt("stage_scroll/#1/defence_bg/hp_bar/hp_text"), "0%");
    script(75, stageAnswer(1));
    ASSERT_TRUE(tap("bg_img/start_button"));
    // Cleared after the start, so the empty chain below shows that the three presses sent nothing.
    // They take one step each, and the run's own 76 is not due until the stage answer has played
    // out.
    clearSent();
    ASSERT_TRUE(tap("bg_img/reset_button"));
    ASSERT_TRUE(tap("bg_img/add_ticket_button"));
    ASSERT_TRUE(tap("bg_img/close_button"));
    EXPECT_TRUE(chain().empty());
    EXPECT_EQ(lastSent(81), nullptr);
    EXPECT_EQ(prov->purchasePopup(), nullptr);
    settle(300);  // the run goes on to its end: 76 finds no answer
    EXPECT_FALSE(prov->isClosing());

    __L2E_PROV_RESET reset;
    reset.resets = 1;
    reset.stage = 1;
    reset.guardHp = 120;
    reset.guardMaxHp = 120;
    // The reset marks all fighters as alive, so the knocked-out mark of tag 3, set by the opening
    // record, has to go.
    for (int i = 0; i < kProvFighters; ++i) reset.alive[i] = 1;
    answer(reset);
    EXPECT_EQ(textAt("bg_img/reset_count_text"), "1");
    EXPECT_FALSE(shown(node("bg_img/fighter_list/#3/dead_flag1"))) << "healed";
    EXPECT_EQ(textAt("stage_scroll/#1/defence_bg/hp_bar/hp_text"), "100%");
}

TEST_F(HallProvLayerTest, ThePurchasePopupCountsAndStays) {
    ProvLayer* prov = open();
    ASSERT_TRUE(tap("bg_img/add_ticket_button"));
    settle();
    ASSERT_NE(prov->purchasePopup(), nullptr);
    EXPECT_EQ(prov->purchasePopup()->getLayerColor().a, 0) << "the ticket purchase lies on a plain layer";
    EXPECT_EQ(textAt("bg_img/buy_bg/count_text"), "1");
    ASSERT_TRUE(tap("bg_img/buy_bg/reduce_button"));
    EXPECT_EQ(prov->purchaseCount(), 1) << "never below 1";
    // Four presses take the count from 1 to 5, and the price of 50 comes to 10 per ticket.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(tap("bg_img/buy_bg/plus_button"));
    EXPECT_EQ(textAt("bg_img/buy_bg/count_text"), "5");
    EXPECT_EQ(textAt("bg_img/buy_bg/price_text"), "50");
    clearSent();
    ASSERT_TRUE(tap("roll/bg_img/buy_button"));
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].words, (std::vector<std::int32_t>{82, 5}));
    // The answer carries the new total, 5 held plus 5 bought, and the label shows that number as
    // it is.
    answer(__L2E_PROV_ADD_TICKET{.id = 94, .result = 0, .tickets = 10});
    settle();
    EXPECT_NE(prov->purchasePopup(), nullptr) << "the popup stays";
    EXPECT_EQ(textAt("bg_img/ticket_count_text"), "10");
    ASSERT_TRUE(tap("roll/bg_img/close_button"));
    settle();
    EXPECT_EQ(prov->purchasePopup(), nullptr);
}

}  // namespace
