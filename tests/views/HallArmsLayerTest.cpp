// The arms screen: sockets and their labels, the face at the level cap, the gem levels and their
// assembly effect, the gem board with its fill, removal, and the two story guides.
#include "tests/views/ViewsTestSupport.h"

#include "widgets/EffectNode.h"
#include "engine/ui/Text.h"
#include "views/HallArmsLayer.h"

namespace {

using namespace viewtest;

// The message arrays count from 0, while the arms, sockets and gem levels in paths and requests
// count from 1.
__L2E_SHOW_HALL_ARMS armsRecord() {
    __L2E_SHOW_HALL_ARMS r;
    const char* names[] = {"Sword", "Bow", "Axe", "Staff", "Spear"};
    for (int i = 0; i < kArmsShown; ++i) r.names[i] = names[i];
    // Gives 100, 200, 300 and so on; the attack text shows the second of them, 200.
    for (int k = 0; k < kStatKinds; ++k) r.totals[k] = 100 * (k + 1);
    r.armsId = 2;
    r.icon = "arms2.png";
    r.kind = 2;
    r.level = 4;
    r.statValue = 240;
    // Below the cost of 120, so the face reads "50/120".
    r.fame = 50;
    r.cost = 120;
    r.nextGain = 12;
    // Socket 1 filled, 2 open and empty, 3 to 6 locked.
    r.socketIcon[0] = "gem2_1.png";
    for (int s = 2; s < kGemSockets; ++s) {
        r.lockFlag[s] = 1;
        // Uses the index, not the socket number: socket 3 has index 2 and opens at level 10,
        // socket 6 has index 5 and opens at level 25.
        r.unlockLevel[s] = 5 * s;
    }
    for (int g = 0; g < kGemLevels; ++g) {
        r.gemIcon[g] = "gem2_" + std::to_string(g + 1) + ".png";
        // Level g + 1 has g gems, so level 3 shows "2/3" and level 1 has none.
        r.gemCount[g] = g;
    }
    // Index 1 is arms 2, the selected one, so its dots are the ones that light up.
    r.anyTips = {false, true, false, false, false};
    r.levelTips = {false, true, false, false, false};
    // The entry for arms 2 names gem level 3, and only that level's gem button gets a dot.
    r.gemLevels = {0, 3, 0, 0, 0};
    return r;
}

bool shown(eng::Node* n) { return n != nullptr && n->isVisibleInTree(); }

class HallArmsLayerTest : public ViewsTest {
protected:
    // Each call builds a new hall, so a test can open the screen again with another record and
    // start from a known state.
    HallArmsLayer* open(const __L2E_SHOW_HALL_ARMS& record = armsRecord()) {
        showHall(openHallSnapshot());
        settle();  // the hall's own opening requests
        clearSent();
        answer(record);
        settle();
        return layer();
    }
    // Searches the scene each time, so no pointer is kept from an earlier open().
    static HallArmsLayer* layer() { return findInScene<HallArmsLayer>(); }
    // A tap, then one frame.
    bool tap(const std::string& path) {
        const bool hit = tapPath(path);
        step();
        return hit;
    }
    // Plays only the server's answer. Which gem level the board fills with depends on the gem
    // button tapped before, not on this message.
    void openBoard() {
        answer(__L2E_SHOW_FILL_GEM{.id = 86, .icon = "gem2_3.png", .count = 4, .kind = 2, .value = 30});
        settle();
    }
    eng::Node* anyNode(const std::string& path) {
        return eng::Director::getInstance().getRunningScene()->getChildByPath(path);
    }
};

TEST_F(HallArmsLayerTest, SocketsShowLockedEmptyAndFilled) {
    HallArmsLayer* arms = open();
    ASSERT_NE(arms, nullptr);
    ASSERT_NE(lastSent(106), nullptr);
    // 9 is this screen's number in request 106, the same one its guide steps use; the gem board
    // has 10.
    EXPECT_EQ(lastSent(106)->word(1), 9);
    struct Case {
        int socket;
        bool button;
        std::string label;  // "" hidden
    };
    // The cases cover a filled socket, an open empty one, and the first and last of the locked
    // ones. A button shows only when the socket is filled, a label only when it is not.
    const Case cases[] = {{1, true, ""}, {2, false, "Open socket"}, {3, false, "Opens at level 10"},
                          {6, false, "Opens at level 25"}};
    for (const Case& c : cases) {
        EXPECT_EQ(shown(node("bg_img/center_bg/#" + std::to_string(c.socket))), c.button) << "socket " << c.socket;
        const std::string label = "bg_img/center_bg/lock" + std::to_string(c.socket);
        if (c.label.empty()) {
            EXPECT_FALSE(shown(node(label))) << "socket " << c.socket;
        } else {
            EXPECT_EQ(textAt(label), c.label) << "socket " << c.socket;
        }
    }
    EXPECT_EQ(textAt("bg_img/left_bg/attack_text"), "200");
    EXPECT_EQ(textAt("bg_img/center_bg/fame_count_text"), "50/120");
    EXPECT_EQ(textAt("bg_img/right_bg/#3/count_text"), "2/3");
    EXPECT_EQ(arms->selectedArms(), 2);
    // Red dots: arms 2, its level-up and its best gem level 3.
    EXPECT_TRUE(shown(node("bg_img/left_bg/#2/tip")));
    EXPECT_FALSE(shown(node("bg_img/left_bg/#1/tip")));
    EXPECT_TRUE(shown(node("bg_img/center_bg/uplevel_button/tip")));
    EXPECT_TRUE(shown(node("bg_img/right_bg/#3/gem_button/tip")));
    EXPECT_FALSE(shown(node("bg_img/right_bg/#1/gem_button/tip")));
    EXPECT_EQ(node("bg_img/right_bg/#6/assemble_button"), nullptr) << "the highest level assembles nothing";
}

TEST_F(HallArmsLayerTest, AtTheCapTheFaceShowsTheFameAloneAndNoLevelUp) {
    auto record = armsRecord();
    record.maxLevel = true;
    // Without a next level the cost is 0, and the fame is shown alone instead of as "50/0".
    record.cost = 0;
    record.kind = 9;  // a kind the table lacks
    open(record);
    EXPECT_EQ(textAt("bg_img/center_bg/fame_count_text"), "50");
    EXPECT_FALSE(shown(node("bg_img/center_bg/uplevel_button")));
    EXPECT_FALSE(shown(node("bg_img/right_bg/next_level_text")));
    EXPECT_FALSE(shown(node("bg_img/right_bg/arms_type_img")));

    // A level-up answer reaching the cap does the same on an open screen.
    open();
    __L2E_UPDATE_ARMS_LEVEL capped;
    // Gives 1, 2, 3 and so on, so the decrit text reading 5 shows that it takes the fifth total.
    for (int k = 0; k < kStatKinds; ++k) capped.totals[k] = k + 1;
    capped.level = 30;
    capped.maxLevel = true;
    capped.fame = 7;
    answer(capped);
    EXPECT_EQ(textAt("bg_img/center_bg/fame_count_text"), "7");
    EXPECT_FALSE(shown(node("bg_img/center_bg/uplevel_button")));
    EXPECT_EQ(textAt("bg_img/left_bg/decrit_text"), "5");
}

TEST_F(HallArmsLayerTest, ButtonsSendTheirRequests) {
    open();
    struct Case {
        const char* path;
        // The request's leading words, its id first; an empty list means that the tap must send
        // nothing.
        std::vector<std::int32_t> words;
    };
    const Case cases[] = {
        {"bg_img/left_bg/#4", {69, 4}},
        {"bg_img/left_bg/#2", {}},  // the selected arms sends nothing
        {"bg_img/center_bg/uplevel_button", {70}},
        {"bg_img/right_bg/#2/assemble_button", {71, 2}},
        {"bg_img/right_bg/#5/gem_button", {74, 5}},
    };
    for (const Case& c : cases) {
        clearSent();
        ASSERT_TRUE(tap(c.path)) << c.path;
        if (c.words.empty()) {
            EXPECT_TRUE(sent().empty()) << c.path;
            continue;
        }
        // Asserted before the words are read: exactly one request went out, so sent()[0] is the
        // one this button caused.
        ASSERT_EQ(sent().size(), 1u) << c.path;
        // Compares only as many words as the case lists, so further words at the end of a request
        // are not checked.
        EXPECT_EQ(std::vector<std::int32_t>(sent()[0].words.begin(), sent()[0].words.begin() + c.words.size()), c.words)
            << c.path;
    }
    __L2E_UPDATE_ARMS refused;
    refused.result = 1;
    // Names other arms than the selected 2, so a handler that ignored the result would be noticed.
    refused.armsId = 4;
    answer(refused);
    EXPECT_EQ(layer()->selectedArms(), 2) << "a refused selection changes nothing";
}

TEST_F(HallArmsLayerTest, TheBoardFillsWithTheLastGemLevelAndRemovalNamesThePressedSocket) {
    open();
    ASSERT_TRUE(tap("bg_img/right_bg/#1/gem_button"));
    // The second gem button replaces the choice of the first, so the fill below has to name level
    // 4, not 1.
    ASSERT_TRUE(tap("bg_img/right_bg/#4/gem_button"));
    openBoard();
    ASSERT_NE(layer()->gemBoard(), nullptr);
    EXPECT_EQ(lastSent(106)->word(1), 10);
    EXPECT_EQ(textAt("bg_img/value_text"), "30");
    clearSent();
    ASSERT_TRUE(tap("bg_img/fill_button"));
    ASSERT_NE(lastSent(72), nullptr);
    EXPECT_EQ(lastSent(72)->word(1), 4);
    // Lands while the board is closing. Its own result is left unchecked; what matters is that no
    // second request 72 follows.
    tapPath("bg_img/fill_button");
    step();
    const std::vector<int> ids = sentIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 72), 1) << "a closing board is dead";
    settle();
    EXPECT_EQ(layer()->gemBoard(), nullptr);

    __L2E_UPDATE_ARMS_GEM filled;
    filled.socketIcon[0] = "gem2_1.png";
    filled.socketIcon[1] = "gem2_4.png";
    // Sockets 1 and 2 have icons and are left unlocked, the others stay locked. The answer carries
    // all sockets, not just the one that changed.
    for (int s = 2; s < kGemSockets; ++s) filled.lockFlag[s] = 1;
    answer(filled);
    EXPECT_TRUE(shown(node("bg_img/center_bg/#2")));
    EXPECT_FALSE(shown(node("bg_img/center_bg/lock2")));

    ASSERT_TRUE(tap("bg_img/center_bg/#2"));
    EXPECT_TRUE(shown(node("bg_img/center_bg/#2/pop")));
    // Opening the pop on socket 1 has to close the one on socket 2, so the removal below can only
    // mean socket 1.
    ASSERT_TRUE(tap("bg_img/center_bg/#1"));
    EXPECT_FALSE(shown(node("bg_img/center_bg/#2/pop"))) << "one pop at a time";
    clearSent();
    ASSERT_TRUE(tap("bg_img/center_bg/#1/pop/remove_button"));
    ASSERT_EQ(sent().size(), 1u);
    // The whole request is compared: the id 73 and the socket, with nothing after them.
    EXPECT_EQ(sent()[0].words, (std::vector<std::int32_t>{73, 1}));
    EXPECT_FALSE(shown(node("bg_img/center_bg/#1/pop")));
}

TEST_F(HallArmsLayerTest, AnAssemblyPlaysItsEffectOnTheNewLevel) {
    open();
    // Counts the effect nodes hanging on one gem level's row, which shows where an effect was
    // played and not only that it was.
    const auto effects = [&](int level) {
        int n = 0;
        for (eng::Node* c : node("bg_img/right_bg/#" + std::to_string(level))->getChildren())
            n += dynamic_cast<EffectNode*>(c) != nullptr;
        return n;
    };
    // Taken as a base, because the sound record is not cleared here; only the increase counts.
    const std::size_t stones = countEffect("stone.mp3");
    // Level 6 is the highest, and its new count of 1 gives "1/3".
    answer(__L2E_UPDATE_GEM_COUNT{.id = 84, .result = 0, .gemCount = {0, 0, 0, 0, 1, 1}, .newLevel = 6});
    EXPECT_EQ(effects(6), 1);
    EXPECT_EQ(textAt("bg_img/right_bg/#6/count_text"), "1/3");
    EXPECT_EQ(countEffect("stone.mp3"), stones + 1);
    answer(__L2E_UPDATE_GEM_COUNT{.id = 84, .result = 0, .gemCount = {}, .newLevel = 7});  // names no node
    answer(__L2E_UPDATE_GEM_COUNT{.id = 84, .result = 4});
    EXPECT_EQ(textAt("bg_img/right_bg/#6/count_text"), "0/3") << "the refusal leaves the counts";
    // Level 6 is left out, since its effect from the first answer may still be there.
    for (int level = 1; level <= 5; ++level) EXPECT_EQ(effects(level), 0) << level;
}

TEST_F(HallArmsLayerTest, TheScreenGuideBlocksTheOtherButtonsUntilItsTap) {
    struct Case {
        int button;
        const char* path;
        // The guide's own requests 114 and 112 go out before the button's. The socket and the
        // close button add none of their own, so those two cases end there.
        std::vector<int> requests;  // after the guided tap
    };
    const Case cases[] = {{1, "bg_img/left_bg/#1", {114, 112, 69}},
                          {2, "bg_img/right_bg/#1/gem_button", {114, 112, 74}},
                          {3, "bg_img/center_bg/#1", {114, 112}},
                          {4, "bg_img/close_button", {114, 112}}};
    for (const Case& c : cases) {
        HallArmsLayer* arms = open();
        ASSERT_NE(arms, nullptr);
        // The third argument, 21 to 24 here, differs for each step and must come back as word 1 of
        // request 114.
        answer(guideStep(9, c.button, 20 + c.button));
        ASSERT_TRUE(arms->guide().pending()) << c.button;
        clearSent();
        // The taps have to hit their buttons and still send nothing, so it is the pending guide
        // that holds them back and not a wrong path.
        for (const char* other : {"bg_img/center_bg/uplevel_button", "bg_img/right_bg/#2/assemble_button",
                                  "bg_img/left_bg/#3", "bg_img/right_bg/#3/gem_button"})
            ASSERT_TRUE(tap(other)) << other;
        EXPECT_TRUE(sent().empty()) << "guide " << c.button;
        ASSERT_TRUE(tap(c.path)) << c.path;
        EXPECT_EQ(sentIds(), c.requests) << "guide " << c.button;
        EXPECT_EQ(sent()[0].word(1), 20 + c.button);
        // Request 112 reports the finished step by screen and button, for example 9 and 3 for the
        // socket.
        EXPECT_EQ(sent()[1].words, (std::vector<std::int32_t>{112, 9, c.button}));
        // Read one frame after the tap, also in the close button's case, so the layer has to live
        // on for at least that frame.
        EXPECT_FALSE(arms->guide().pending());
        // Takes the screen away in the cases that leave it open, so the next round does not find
        // the old one.
        arms->removeFromParent();
        step();
    }
    HallArmsLayer* arms = open();
    // The targets on this screen are buttons 1 to 4, so 5 must not leave a guide pending, as that
    // would block the screen with nothing to tap.
    answer(guideStep(9, 5));
    EXPECT_FALSE(arms->guide().pending()) << "a step without a target is ignored";
}

TEST_F(HallArmsLayerTest, TheBoardGuideIsApartFromTheScreens) {
    HallArmsLayer* arms = open();
    // The board's target exists only while the board is open. A step that comes too early is
    // dropped, not kept, so it is sent again after openBoard.
    answer(guideStep(10, 1, 31));
    EXPECT_FALSE(arms->boardGuide().pending()) << "no board, no target";
    openBoard();
    answer(guideStep(10, 1, 31));
    ASSERT_TRUE(arms->boardGuide().pending());
    EXPECT_FALSE(arms->guide().pending());
    clearSent();
    // The path starts at the board's own root, because the screen beneath has a
    // bg_img/close_button too.
    ASSERT_TRUE(tap("badge2/bg_img/close_button"));
    settle();
    EXPECT_NE(arms->gemBoard(), nullptr) << "the board's close waits for its guide";
    ASSERT_TRUE(tap("bg_img/fill_button"));
    // The guide's two requests come first, then the fill itself: a guided tap still does the
    // button's normal work.
    EXPECT_EQ(sentIds(), (std::vector<int>{114, 112, 72}));
    EXPECT_EQ(sent()[1].words, (std::vector<std::int32_t>{112, 10, 1}));
    settle();
    EXPECT_EQ(arms->gemBoard(), nullptr);
    // A screen guide leaves the board alone.
    answer(guideStep(9, 2));
    // The board opens while the screen's guide is pending. Its close button must work all the
    // same, and closing it must not end that guide.
    openBoard();
    clearSent();
    ASSERT_TRUE(tap("badge2/bg_img/close_button"));
    settle();
    EXPECT_EQ(arms->gemBoard(), nullptr);
    EXPECT_TRUE(arms->guide().pending());
}

}  // namespace
