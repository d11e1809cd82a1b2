/*
 * Builds small node trees and checks child order, lookups, removal, life cycle calls, transforms,
 * drawing, pausing, cloning and default sizes. Tests about life and death use nodes that write
 * their enter, exit, cleanup and destructor calls into the fixture's journal, which is then
 * compared with the expected sequence. Time advances only through step(), which runs frames and
 * also drops the references that creation left behind. A node that must survive a step therefore
 * has to be in a tree or be retained first. The scene() node is on stage, so adding a child to it
 * makes that child enter, while trees under a bare Node stay idle.
 */
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/EngineFixture.h"

#include <string>
#include <vector>

namespace {
using namespace eng;

class NodeTest : public EngineFixture {
protected:
    std::vector<std::string> journal;  // outlives the engine teardown: nodes may write to it as they die
};

// Records its life cycle calls into a shared journal.
class Probe : public Node {
public:
    static Probe* create(std::vector<std::string>* journal, std::string id) {
        auto* p = new Probe(journal, std::move(id));
        // init() runs before finishCreate() is entered, which gets both the raw object and the
        // success flag and returns the pointer handed to the test.
        return finishCreate(p, p->init());
    }
    ~Probe() override { m_journal->push_back("dtor " + m_id); }
    void onEnter() override {
        Node::onEnter();
        m_journal->push_back("enter " + m_id);
    }
    void onExit() override {
        m_journal->push_back("exit " + m_id);
        Node::onExit();
    }
    void cleanup() override {
        // Logged before the base call passes the cleanup on to the children, so a parent's entry
        // comes ahead of theirs.
        m_journal->push_back("cleanup " + m_id);
        Node::cleanup();
    }

private:
    Probe(std::vector<std::string>* j, std::string id) : m_journal(j), m_id(std::move(id)) {}
    // Borrowed, and written to even from the destructor, so the vector must outlive the probe.
    std::vector<std::string>* m_journal;
    std::string m_id;
};

// Lists the direct children in stored order, which the tests use as the sorted order: nothing is
// sorted here.
std::vector<std::string> names(const Node* parent) {
    std::vector<std::string> out;
    for (const Node* c : parent->getChildren()) out.push_back(c->getName());
    return out;
}

TEST_F(NodeTest, ChildrenKeepZThenInsertionOrder) {
    Node* root = Node::create();
    root->addChild(Node::create(), 5, "a");
    root->addChild(Node::create(), 0, "b");
    root->addChild(Node::create(), 5, "c");
    root->addChild(Node::create(), -1, "d");
    EXPECT_EQ(names(root), (std::vector<std::string>{"d", "b", "a", "c"}));
    // Lifts d from the lowest z to the highest, so it goes from first to last without being
    // removed and added again.
    root->getChildByName("d")->setLocalZOrder(10);
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "a", "c", "d"}));
    // Moving back among equals keeps the original insertion rank.
    root->getChildByName("d")->setLocalZOrder(5);
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "a", "c", "d"}));
    // c now shares z 0 with b and follows it because b was added first; a and d stay behind at 5.
    root->getChildByName("c")->setLocalZOrder(0);
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "c", "a", "d"}));
}

TEST_F(NodeTest, LookupsAreDirectChildrenOnlyAndPathsWalkThem) {
    Node* root = Node::create();
    Node* bg = Node::create();
    Node* level = Node::create();
    Node* atlas = Node::create();
    Node* deepCount = Node::create();
    root->addChild(bg, 0, "bg_img");
    bg->addChild(level, 0, "level_img");
    level->addChild(atlas, 0, "level_atlas");
    level->addChild(deepCount, 0, "count_text");
    Node* topCount = Node::create();
    root->addChild(topCount, 0, "count_text");
    topCount->setTag(7);

    EXPECT_EQ(root->getChildByPath("bg_img/level_img/level_atlas"), atlas);
    EXPECT_EQ(root->getChildByName("count_text"), topCount);  // not the deeper one
    EXPECT_EQ(root->getChildByName("level_atlas"), nullptr);
    // A segment that matches nothing ends the walk with null, even though a level_atlas exists
    // further down another path.
    EXPECT_EQ(root->getChildByPath("bg_img/missing/level_atlas"), nullptr);
    // An empty path gives null, not the node it was asked of.
    EXPECT_EQ(root->getChildByPath(""), nullptr);
    EXPECT_EQ(root->getChildByTag(7), topCount);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    EXPECT_EQ(atlas->getParent(), level);
}

TEST_F(NodeTest, FindVisibleByPathSkipsHiddenBranches) {
    Node* root = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    root->addChild(first, 0, "panel");
    root->addChild(second, 0, "panel");
    Node* okHidden = Node::create();
    Node* okShown = Node::create();
    first->addChild(okHidden, 0, "ok");
    second->addChild(okShown, 0, "ok");
    first->setVisible(false);
    // Both panels match the first segment, but the hidden one is passed over and the search goes
    // on to its sibling instead of giving up.
    EXPECT_EQ(root->findVisibleByPath("panel/ok"), okShown);
    first->setVisible(true);
    // With both panels visible the earlier child wins.
    EXPECT_EQ(root->findVisibleByPath("panel/ok"), okHidden);
    EXPECT_EQ(root->findVisibleByPath("ok"), okHidden);  // any depth for the first segment
    EXPECT_EQ(root->findVisibleByPath("nothing"), nullptr);
}

TEST_F(NodeTest, PathSegmentsOfTheFormHashNPickTheChildTaggedN) {
    Node* root = Node::create();
    Node* strip = Node::create();
    root->addChild(strip, 0, "chapter_scroll");
    Node* card2 = Node::create();
    Node* card3 = Node::create();
    // An integer as the third argument sets the tag; a string there sets the name, as for the
    // button below.
    strip->addChild(card2, 0, 2);
    strip->addChild(card3, 0, 3);
    Node* enter3 = Node::create();
    card3->addChild(enter3, 0, "enter_button");
    Node* hash = Node::create();
    strip->addChild(hash, 0, "#x");  // not a number: a plain name

    struct Case {
        const char* path;
        Node* expected;
    };
    // Only a hash followed by nothing but digits is read as a tag. "#4" is well formed but no
    // child has that tag, while "#" and "#3x" are taken as names that no child bears, so "#3x"
    // must not fall back to card3.
    const Case cases[] = {
        {"chapter_scroll/#3/enter_button", enter3}, {"chapter_scroll/#2", card2},
        {"chapter_scroll/#4", nullptr},            {"chapter_scroll/#", nullptr},
        {"chapter_scroll/#3x", nullptr},           {"chapter_scroll/#x", hash},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(root->getChildByPath(c.path), c.expected) << c.path;
        EXPECT_EQ(root->findVisibleByPath(c.path), c.expected) << c.path;
    }
    EXPECT_EQ(root->findVisibleByPath("#3/enter_button"), enter3) << "a first segment matches by tag too";
    card3->setVisible(false);
    // The button's own visible flag is still set; its hidden ancestor is enough to keep it from
    // being found.
    EXPECT_EQ(root->findVisibleByPath("chapter_scroll/#3/enter_button"), nullptr);
}

TEST_F(NodeTest, RemovalVariantsAndTheRemovedNodeLivesUntilTheFrameEnds) {
    Scene* s = scene();
    Probe* a = Probe::create(&journal, "a");
    Probe* b = Probe::create(&journal, "b");
    Probe* c = Probe::create(&journal, "c");
    s->addChild(a, 0, 1);
    s->addChild(b, 0, 2);
    s->addChild(c);
    step();  // drains the creation references
    journal.clear();

    s->removeChildByTag(1);
    // Exit and cleanup happen inside the removal call, but the destructor is not in the journal
    // yet: it comes with the next step.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit a", "cleanup a"}));
    EXPECT_EQ(s->getChildrenCount(), 2u);
    step();
    EXPECT_EQ(journal.back(), "dtor a");

    journal.clear();
    b->removeFromParent(false);  // no cleanup: kept for re-use
    EXPECT_EQ(journal, (std::vector<std::string>{"exit b"}));
    // The parent's reference is gone after the removal, so without this retain the step below
    // would destroy b before it could be added again.
    b->retain();
    step();
    s->addChild(b);
    EXPECT_EQ(journal.back(), "enter b");
    // Balances the retain now that the scene holds b again; otherwise b would never be destroyed
    // and the count at the end would be 0.
    b->release();

    journal.clear();
    s->removeAllChildren();
    EXPECT_EQ(s->getChildrenCount(), 0u);
    step();
    // Counted rather than compared as a sequence, so the order in which b and c die is left open
    // while one destruction apiece is still required.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), std::string("dtor b")), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), std::string("dtor c")), 1);
}

// Layers lose their oldest children first (bullets, effects); the order, the z moves, the
// lookups and a walk over a copy stay as with any other removal.
TEST_F(NodeTest, OldestFirstRemovalKeepsOrderZMovesAndCopiedWalks) {
    Node* layer = Node::create();
    scene()->addChild(layer);
    const auto& live = layer->getChildren();  // a held reference sees every change
    // Multiples of three get z 1 and the rest z 0, so n0, n3, n6 and n9 sort behind the other
    // eight although n0 arrived first.
    for (int i = 0; i < 12; ++i) layer->addChild(Node::create(), i % 3 == 0 ? 1 : 0, "n" + std::to_string(i));
    auto order = [&] { return names(layer); };
    EXPECT_EQ(order(), (std::vector<std::string>{"n1", "n2", "n4", "n5", "n7", "n8", "n10", "n11", "n0", "n3", "n6", "n9"}));

    layer->getChildByName("n1")->removeFromParent();  // the front
    layer->getChildByName("n2")->removeFromParent();
    EXPECT_EQ(live.size(), 10u);
    EXPECT_EQ(live.front()->getName(), "n4");
    layer->getChildByName("n9")->removeFromParent();   // the back
    layer->getChildByName("n7")->removeFromParent();   // the middle
    layer->getChildByName("n4")->setLocalZOrder(-1);   // the front moves to the front
    layer->getChildByName("n5")->setLocalZOrder(1);    // the next one among the ones, by arrival
    layer->getChildByName("n0")->setLocalZOrder(0);    // among the zeros, by arrival
    // n5 lands between n3 and n6, and n0 ahead of n8, because equal z is settled by when the child
    // was first added, not by when its z changed.
    EXPECT_EQ(order(), (std::vector<std::string>{"n4", "n0", "n8", "n10", "n11", "n3", "n5", "n6"}));
    // Children added by name keep the invalid tag, and looking that value up is an ordinary match
    // that returns the front child.
    EXPECT_EQ(layer->getChildByTag(Node::kInvalidTag)->getName(), "n4");
    layer->addChild(Node::create(), -1, "first");
    layer->addChild(Node::create(), 5, "last");
    // "first" has the same z of -1 as n4 but arrived later, so it comes second.
    EXPECT_EQ(live.front()->getName(), "n4");
    EXPECT_EQ(live[1]->getName(), "first");
    EXPECT_EQ(live.back()->getName(), "last");

    // Removing inside a walk over a copy: each child removes the one after it, the front first.
    const std::vector<Node*> copy = live;
    std::vector<std::string> walked;
    for (std::size_t i = 0; i < copy.size(); ++i) {
        // A child already taken out by its predecessor has lost its parent and is skipped. The
        // walk removes n4 with "first", n0 with n8, n10 with n11, n3 with n5 and n6 with "last",
        // which leaves five walked names.
        if (copy[i]->getParent() != layer) continue;
        walked.push_back(copy[i]->getName());
        copy[i]->removeFromParent();
        if (i + 1 < copy.size()) copy[i + 1]->removeFromParent();
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"n4", "n0", "n10", "n3", "n6"}));
    EXPECT_TRUE(live.empty());
    layer->addChild(Node::create(), 0, "again");
    EXPECT_EQ(order(), (std::vector<std::string>{"again"}));
    step();  // the removed nodes die with the frame
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree) {
    Probe* parent = Probe::create(&journal, "p");
    parent->addChild(Probe::create(&journal, "k"));
    // Adding a child to a parent that is off stage enters neither of them; both enter when the
    // parent joins the scene.
    EXPECT_FALSE(parent->isRunning());
    scene()->addChild(parent);
    // Probe logs after the base call (children entered) and before the base exit.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter k", "enter p"}));
    journal.clear();
    parent->removeFromParent();
    // The exit pass covers the whole subtree before any cleanup starts, and both passes take the
    // parent first.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit p", "exit k", "cleanup p", "cleanup k"}));
    step();  // the probes die before the journal does
}

TEST_F(NodeTest, TransformsAndSpaces) {
    Node* parent = Node::create();
    parent->setPosition(100.f, 50.f);
    parent->setScale(2.f);
    Node* child = Node::create();
    child->setContentSize({20.f, 10.f});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10.f, 10.f);
    parent->addChild(child);

    // The box is in the parent's space, so the parent's scale plays no part: 10 - 0.5 * 20 = 0 and
    // 10 - 0.5 * 10 = 5.
    Rect bb = child->getBoundingBox();
    EXPECT_FLOAT_EQ(bb.minX(), 0.f);
    EXPECT_FLOAT_EQ(bb.minY(), 5.f);
    EXPECT_FLOAT_EQ(bb.size.width, 20.f);

    Vec2 w = child->convertToWorldSpace({0.f, 0.f});  // child's bottom-left corner
    // The corner is (0, 5) in the parent, doubled and moved by (100, 50): x = 0 * 2 + 100 and y =
    // 5 * 2 + 50.
    EXPECT_FLOAT_EQ(w.x, 100.f);
    EXPECT_FLOAT_EQ(w.y, 60.f);
    Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 0.f, 1e-4);
    EXPECT_NEAR(back.y, 0.f, 1e-4);
    Vec2 centre = child->getWorldCenter();
    EXPECT_FLOAT_EQ(centre.x, 120.f);
    EXPECT_FLOAT_EQ(centre.y, 70.f);
    EXPECT_TRUE(child->hitTest({120.f, 70.f}));
    // In the world the child spans x 100 to 140, so 141 is just past its right edge.
    EXPECT_FALSE(child->hitTest({141.f, 70.f}));

    // A negative x scale flips: the box mirrors around the anchor.
    child->setScaleX(-1.f);
    Rect flipped = child->getBoundingBox();
    // The box keeps min below max although the scale is negative. The anchor sits in the middle,
    // so the mirrored box covers the same 0 to 20.
    EXPECT_FLOAT_EQ(flipped.minX(), 0.f);
    EXPECT_FLOAT_EQ(flipped.maxX(), 20.f);
    // The local left edge now lies on the right, at 20 in the parent, which gives 20 * 2 + 100 =
    // 140.
    EXPECT_FLOAT_EQ(child->convertToWorldSpace({0.f, 0.f}).x, 140.f);

    // 90 degrees clockwise turns +x into -y.
    Node* r = Node::create();
    r->setRotation(90.f);
    Vec2 p = r->convertToWorldSpace({1.f, 0.f});
    EXPECT_NEAR(p.x, 0.f, 1e-5);
    EXPECT_NEAR(p.y, -1.f, 1e-5);
}

TEST_F(NodeTest, DrawOrderVisitsNegativeZFirstAndSkipsHidden) {
    Node* root = Node::create();
    root->setName("root");
    root->addChild(Node::create(), 1, "front");
    root->addChild(Node::create(), -1, "back");
    Node* mid = Node::create();
    root->addChild(mid, 0, "mid");
    mid->addChild(Node::create(), 0, "midKid");
    std::vector<std::string> order;
    root->visitInDrawOrder([&](Node* n) { order.push_back(n->getName()); });
    // The node itself is visited after its negative z children and before those at 0 or above, and
    // a child's subtree is finished before the next sibling starts.
    EXPECT_EQ(order, (std::vector<std::string>{"back", "root", "mid", "midKid", "front"}));
    mid->setVisible(false);
    order.clear();
    root->visitInDrawOrder([&](Node* n) { order.push_back(n->getName()); });
    // Hiding mid drops midKid with it.
    EXPECT_EQ(order, (std::vector<std::string>{"back", "root", "front"}));
}

TEST_F(NodeTest, PauseFreezesActionsAndSchedulesUntilResumed) {
    Node* n = Node::create();
    scene()->addChild(n);
    int ticks = 0;
    // An interval of 0 fires once a frame, so ticks counts the frames in which the node was
    // running.
    n->schedule([&](float) { ++ticks; }, 0.f);
    n->runAction(MoveBy::create(1.f, {60.f, 0.f}));
    step(30);
    n->pause();
    step(30);
    EXPECT_EQ(ticks, 30);
    // Thirty frames are half a second, which is half of the 60 point move; the thirty paused
    // frames add nothing.
    EXPECT_NEAR(n->getPositionX(), 30.f, 1e-3);
    n->resume();
    step(30);
    EXPECT_EQ(ticks, 60);
    EXPECT_NEAR(n->getPositionX(), 60.f, 1e-3);
}

TEST_F(NodeTest, NodeOffStageRunsNothingUntilItEnters) {
    Node* n = Node::create();
    // The node has no parent during the next steps, so this reference alone keeps it alive until
    // the scene takes it.
    n->retain();
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0.f);
    n->runAction(MoveTo::create(0.5f, {30.f, 0.f}));
    step(10);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(n->getPositionX(), 0.f);
    scene()->addChild(n);
    n->release();
    step(30);
    EXPECT_EQ(ticks, 30);
    // The half second move needs the full thirty frames after entering, so the ten frames spent
    // off stage were neither counted nor made up for.
    EXPECT_NEAR(n->getPositionX(), 30.f, 1e-3);
}

TEST_F(NodeTest, CloneCopiesPropertiesAndChildrenButNotActions) {
    // A picture that does not exist still yields a sprite, and the path is kept for the comparison
    // with the copy.
    Sprite* s = Sprite::create("no/such.png");
    s->setName("icon_img");
    s->setTag(3);
    s->setPosition(5.f, 6.f);
    s->setColor(Color3B::GRAY);
    s->setOpacity(100);
    Node* flag = Node::create();
    s->addChild(flag, 2, "dead_flag1");
    flag->setVisible(false);
    scene()->addChild(s);
    s->runAction(MoveBy::create(1.f, {1.f, 1.f}));

    // The cast shows that clone() keeps the concrete type and does not return a plain Node.
    auto* copy = dynamic_cast<Sprite*>(s->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "icon_img");
    EXPECT_EQ(copy->getTag(), 3);
    EXPECT_EQ(copy->getPosition(), Vec2(5.f, 6.f));
    EXPECT_EQ(copy->getColor(), Color3B::GRAY);
    EXPECT_EQ(copy->getOpacity(), 100);
    EXPECT_EQ(copy->getTexturePath(), "no/such.png");
    Node* copiedFlag = copy->getChildByName("dead_flag1");
    ASSERT_NE(copiedFlag, nullptr);
    // The child is cloned as well, not shared with or moved from the original.
    EXPECT_NE(copiedFlag, flag);
    EXPECT_FALSE(copiedFlag->isVisible());
    EXPECT_EQ(copiedFlag->getLocalZOrder(), 2);
    // The original is on stage, but its copy starts without a parent and has to be added by the
    // caller.
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTest, LayersFillTheWindowAndLabelsEstimateTheirSize) {
    LayerColor* dim = LayerColor::create({10, 10, 10, 127});
    EXPECT_EQ(dim->getContentSize(), Director::getInstance().getWinSize());
    EXPECT_EQ(dim->getLayerColor(), (Color4B{10, 10, 10, 127}));
    // The alpha of the creation colour becomes the layer's opacity.
    EXPECT_EQ(dim->getOpacity(), 127);
    Label* l = Label::create("abcd\nxy", "font.ttf", 20.f);
    // A character counts as half the font size and a line as the full size: the longest line gives
    // 4 * 10 = 40 and two lines give 2 * 20 = 40.
    EXPECT_EQ(l->getContentSize(), Size(40.f, 40.f));
    l->setString("");
    EXPECT_EQ(l->getContentSize(), Size());
}

} // namespace
