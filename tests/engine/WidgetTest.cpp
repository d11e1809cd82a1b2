// Widgets as a player meets them: taps by path, drags, lists, scroll views, inputs.
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"

#include <cmath>
#include <fstream>
#include <limits>

namespace eng {
namespace {

// Gives each test a fresh scene with one panel and one button, and records the clicks. The button
// covers x 240 to 360 and y 220 to 280 on screen, which is where the tap points in the tests come
// from.
class WidgetTest : public EngineFixture {
protected:
    // A panel at (100, 100) holding a 120 x 60 button "ok" centred at (300, 250) on screen.
    void SetUp() override {
        // The base must run first, since scene() is used at the end.
        EngineFixture::SetUp();
        panel = ui::Layout::create();
        panel->setName("panel");
        panel->setContentSize({400, 300});
        panel->setPosition(100, 100);
        button = ui::Button::create();
        button->setName("ok");
        button->setContentSize({120, 60});
        // Relative to the panel: 100 + 200 and 100 + 150 give the centre on screen, as the button
        // is anchored at its middle and the panel at its corner.
        button->setPosition(200, 150);
        button->addClickEventListener([this](Ref* sender) {
            ++clicks;
            lastSender = sender;
        });
        panel->addChild(button);
        scene()->addChild(panel);
    }

    // Plain pointers that own nothing. The node tree keeps both alive, so a test that takes one
    // out and still needs it has to hold its own reference.
    ui::Layout* panel = nullptr;
    ui::Button* button = nullptr;
    int clicks = 0;
    Ref* lastSender = nullptr;
};

TEST_F(WidgetTest, TapByPathClicksOnceWithTheSender) {
    EXPECT_TRUE(tapPath("panel/ok"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(lastSender, button);
    tapAt({300, 250});
    EXPECT_EQ(clicks, 2);
    // The button's right edge is at 300 + 60 = 360, so 361 misses by one pixel.
    tapAt({300 + 61, 250});  // just outside the content rectangle
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, NoClickWhenDisabledHiddenOrDragged) {
    // Disabled stops touches, while not bright merely changes the look; the two switches are
    // independent.
    button->setEnabled(false);
    tapAt({300, 250});
    EXPECT_EQ(clicks, 0);
    button->setEnabled(true);
    button->setBright(false);  // dimmed, still clickable
    tapAt({300, 250});
    EXPECT_EQ(clicks, 1);

    panel->setVisible(false);  // a hidden ancestor blocks touches
    tapAt({300, 250});
    // A tap by path tells by its result that the target could not be reached, where a tap by
    // position just has no effect.
    EXPECT_FALSE(tapPath("panel/ok"));
    EXPECT_EQ(clicks, 1);
    panel->setVisible(true);

    touchDown(1, {300, 250});
    // Passing the threshold once ends the chance of a click for this touch, so the finger coming
    // back to the start does not restore it.
    touchMove(1, {300 + 30, 250});  // a drag, even one that comes back, is no click
    touchMove(1, {300, 250});
    touchUp(1, {300, 250});
    EXPECT_EQ(clicks, 1);

    touchDown(2, {300, 250});
    // The move is about 4.5 pixels long, below the drag threshold; the 30 above is beyond it.
    touchMove(2, {304, 252});  // a shaky finger within the threshold still clicks
    touchUp(2, {304, 252});
    EXPECT_EQ(clicks, 2);

    touchDown(3, {300, 250});  // released outside
    // y 290 is over the button's top edge at 280. No move is sent, so the release point itself
    // must be tested.
    touchUp(3, {300 + 5, 250 + 40});
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, TouchCallbackSeesEveryPhase) {
    std::vector<ui::Widget::TouchEventType> phases;
    button->addTouchEventListener([&](Ref*, ui::Widget::TouchEventType t) { phases.push_back(t); });
    touchDown(1, {300, 250});
    EXPECT_TRUE(button->isHighlighted());
    // No pressed picture was loaded, so the highlighted button goes on showing its normal one.
    EXPECT_EQ(button->getCurrentTexturePath(), button->getNormalTexturePath());
    touchUp(1, {300, 250});
    EXPECT_FALSE(button->isHighlighted());
    using T = ui::Widget::TouchEventType;
    // No Moved phase is expected, because the finger was lifted where it went down.
    EXPECT_EQ(phases, (std::vector<T>{T::Began, T::Ended}));
}

TEST_F(WidgetTest, SwallowingDecidesWhetherTheWidgetBelowHearsTheTouch) {
    int below = 0;
    auto* under = ui::Button::create();
    under->setContentSize({960, 640});
    under->setAnchorPoint({0, 0});
    under->addClickEventListener([&](Ref*) { ++below; });
    // Fills the screen from its corner and lies at order -1, behind the panel, so the button is
    // asked first.
    scene()->addChild(under, -1);
    tapAt({300, 250});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(below, 0);
    // With swallowing off one tap reaches both widgets, and each counts its own click.
    button->setSwallowTouches(false);
    tapAt({300, 250});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(below, 1);
}

TEST_F(WidgetTest, ClickHandlerMayRemoveItsOwnLayer) {
    // This handler replaces the one from SetUp: one tap brings clicks to 1, where two handlers
    // would make it 2.
    button->addClickEventListener([this](Ref*) {
        ++clicks;
        // Takes the button out of the scene while its own callback is still running, so the touch
        // code must keep the widget alive until the call has returned.
        panel->removeFromParent();
    });
    tapAt({300, 250});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    // Runs frames after the removal, then taps the same place: nothing may be left there to
    // receive the touch. The panel and button pointers are not used from here on.
    step(2);
    tapAt({300, 250});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, CloneCopiesChildrenTagsAndClicks) {
    auto* mark = ui::ImageView::create();
    mark->setName("dead_flag1");
    mark->setTag(3);
    button->addChild(mark);
    button->setTitleText("Go");
    // clone returns the base type; the cast checks that the copy is a real button and not a plain
    // widget.
    auto* copy = dynamic_cast<ui::Button*>(button->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTitleText(), "Go");
    ASSERT_NE(copy->getChildByName("dead_flag1"), nullptr);
    EXPECT_EQ(copy->getChildByTag(3), copy->getChildByName("dead_flag1"));
    // Far from the original, so the tap below can hit just the copy.
    copy->setPosition(700, 500);
    scene()->addChild(copy);
    tapAt({700, 500});
    EXPECT_EQ(clicks, 1);
    // The handler is shared with the original, but the sender is the widget that was tapped.
    EXPECT_EQ(lastSender, copy);
}

TEST_F(WidgetTest, WidgetMovedToAnotherParentStillClicks) {
    // Without this reference the removal could release the last one, and the button would be gone
    // before it is added again.
    RefPtr<ui::Button> keep(button);
    button->removeFromParent();  // cleanup drops its listener
    step();
    // Entering a scene again must register the touch listener anew, while the click handler has
    // stayed with the widget.
    scene()->addChild(button);
    button->setPosition(480, 320);
    tapAt({480, 320});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, CheckBoxToggledByAClick) {
    auto* box = ui::CheckBox::create();
    box->setContentSize({40, 40});
    box->setPosition(800, 100);
    std::vector<ui::CheckBox::EventType> seen;
    box->addEventListener([&](Ref*, ui::CheckBox::EventType t) { seen.push_back(t); });
    scene()->addChild(box);
    tapAt({800, 100});
    EXPECT_TRUE(box->isSelected());
    tapAt({800, 100});
    EXPECT_FALSE(box->isSelected());
    using E = ui::CheckBox::EventType;
    EXPECT_EQ(seen, (std::vector<E>{E::Selected, E::Unselected}));
    // Events report what the player does. Code that sets the state gets no callback, so a handler
    // may call setSelected without calling itself.
    box->setSelected(true);  // by code: no event
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(WidgetTest, TextFieldTakesTypingUpToItsMaximumLength) {
    auto* field = ui::TextField::create("name", "", 20);
    field->setContentSize({200, 40});
    field->setPosition(480, 600);
    scene()->addChild(field);
    int inserts = 0;
    field->addEventListener([&](Ref*, ui::TextField::EventType t) { inserts += t == ui::TextField::EventType::InsertText; });
    // The tap gives the field the input focus.
    tapAt({480, 600});
    EXPECT_TRUE(field->isAttached());
    field->setMaxLengthEnabled(true);
    field->setMaxLength(5);
    field->insertText("An");
    // "An" and "na\xC3\xAF" make 5 characters in 6 bytes. A limit counted in bytes would refuse
    // the last one.
    field->insertText("na\xC3\xAF");  // a two-byte character counts as one
    field->insertText("s");           // over the limit: dropped
    EXPECT_EQ(field->getString(), "Anna\xC3\xAF");
    EXPECT_EQ(field->getStringLength(), 5u);
    // The dropped "s" raises no event, so three calls give two inserts.
    EXPECT_EQ(inserts, 2);
    // Takes away a whole character, here both of its bytes; removing one would leave broken UTF-8.
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "Anna");
    // Text set by code is cut to the limit too, where typed text over it is refused.
    field->setString("Bartholomew");
    EXPECT_EQ(field->getString(), "Barth");
    EXPECT_EQ(field->getPlaceHolder(), "name");
}

TEST_F(WidgetTest, LoadingBarClampsAndRejectsNonFiniteValues) {
    auto* bar = ui::LoadingBar::create();
    // An infinite value shows 0, not 100 like the merely too large 250, so the finite check must
    // come before the clamp. A clamp alone would also let NaN through, since its comparisons are
    // false.
    struct Case {
        float in;
        float shown;
    } cases[] = {
        {50.f, 50.f}, {-5.f, 0.f}, {250.f, 100.f},
        {std::numeric_limits<float>::quiet_NaN(), 0.f},       // 0 / 0 in bad data
        {std::numeric_limits<float>::infinity(), 0.f},        // x / 0
        {100.f / 17.f, 100.f / 17.f},
    };
    for (const auto& c : cases) {
        bar->setPercent(c.in);
        EXPECT_FLOAT_EQ(bar->getPercent(), c.shown) << c.in;
    }
}

TEST_F(WidgetTest, ImagesKeepTheirSizeOnRequestAndMissingPicturesLogOnce) {
    auto* icon = ui::ImageView::create();
    icon->setContentSize({64, 64});
    icon->loadTexture("ui/common/missing_icon.png");
    EXPECT_EQ(icon->getContentSize(), (Size{64, 64}));  // an absent picture keeps the size
    icon->loadTexture("ui/common/missing_icon.png");
    EXPECT_EQ(logCount("TextureCache: cannot load image 'ui/common/missing_icon.png'"), 1u);
    // The path is kept even though nothing was loaded.
    EXPECT_EQ(icon->getTexturePath(), "ui/common/missing_icon.png");

    // A real picture: the size follows it unless unify-size is on.
    auto png = writableDir() / "px.png";
    // A bare PNG header of 30 by 20 without pixels, enough for the size to be read.
    const unsigned char header[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0, 0, 0, 30, 0, 0, 0, 20, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
    icon->loadTexture(png.string());
    EXPECT_EQ(icon->getContentSize(), (Size{30, 20}));
    // Undoes the change made by the load, so the next check shows what unify-size does.
    icon->setContentSize({64, 64});
    icon->setUnifySizeEnabled(true);
    icon->loadTexture(png.string());
    EXPECT_EQ(icon->getContentSize(), (Size{64, 64}));
}

TEST_F(WidgetTest, TextAndAtlasSizes) {
    auto* t = ui::Text::create("ab\nlonger", "", 20);
    EXPECT_EQ(t->getLines(), (std::vector<std::string>{"ab", "longer"}));
    // The longest line has 6 characters at half the font size of 20, so 60 wide; two lines of 20
    // make 40.
    EXPECT_EQ(t->getContentSize(), (Size{60, 40}));
    // A fixed area takes over from the measured size, so a short text does not shrink it.
    t->setTextAreaSize({300, 100});
    t->setString("x");
    EXPECT_EQ(t->getContentSize(), (Size{300, 100}));
    // Two digits of 41 by 44 stand side by side: 82 by 44.
    auto* atlas = ui::TextAtlas::create("12", "ui/num.png", 41, 44, "0");
    EXPECT_EQ(atlas->getContentSize(), (Size{82, 44}));
}

// --- lists and scroll views ------------------------------------------------------------------

ui::Widget* item(float w, float h, int tag) {
    auto* i = ui::Widget::create();
    i->setContentSize({w, h});
    // With a centre anchor the positions in the list tests are the middles of the items.
    i->setAnchorPoint({0.5f, 0.5f});
    i->setTag(tag);
    return i;
}

TEST_F(WidgetTest, VerticalListPlacesItemsTopDownWithTheMargin) {
    auto* list = ui::ListView::create();
    list->setContentSize({200, 300});
    list->setItemsMargin(10);
    list->pushBackCustomItem(item(200, 100, 1));
    list->pushBackCustomItem(item(200, 100, 2));
    list->pushBackCustomItem(item(200, 100, 3));
    // Goes in between the first two, so the tags now run 1, 4, 2, 3.
    list->insertCustomItem(item(200, 50, 4), 1);
    ASSERT_EQ(list->getItemCount(), 4u);
    EXPECT_EQ(list->getItem(1)->getTag(), 4);
    EXPECT_EQ(list->getIndex(list->getChildByTag(3)), 3);
    EXPECT_EQ(list->getIndex(button), -1);
    EXPECT_EQ(list->getItem(9), nullptr);
    // 100 + 10 + 50 + 10 + 100 + 10 + 100 = 380 of content in a 300 view.
    EXPECT_EQ(list->getInnerContainerSize(), (Size{200, 380}));
    // Measured from the bottom of the content: 380 - 50 = 330 for the first. The second lies at
    // 380 - 100 - 10 - 25 = 245.
    EXPECT_EQ(list->getItem(0)->getPosition(), (Vec2{100, 330}));
    EXPECT_EQ(list->getItem(1)->getPosition(), (Vec2{100, 245}));
    EXPECT_EQ(list->getItem(3)->getPosition(), (Vec2{100, 50}));
    list->jumpToBottom();
    EXPECT_EQ(list->getInnerContainerPosition(), (Vec2{0, 0}));
    list->jumpToTop();
    // To show the top, the content is shifted down by what does not fit: 300 - 380 = -80.
    EXPECT_EQ(list->getInnerContainerPosition(), (Vec2{0, -80}));
    list->removeItem(0);
    list->removeAllItems();
    EXPECT_EQ(list->getItemCount(), 0u);
    // An empty list still has an inner container as large as the view.
    EXPECT_EQ(list->getInnerContainerSize(), (Size{200, 300}));
}

TEST_F(WidgetTest, HorizontalListJumpsToEndsAndToAnItem) {
    auto* list = ui::ListView::create();
    // Set before items are added; they then run left to right, and item 2 has its middle at 2 *
    // 100 + 50 = 250.
    list->setDirection(ui::ScrollView::Direction::Horizontal);
    list->setContentSize({300, 100});
    for (int i = 1; i <= 10; ++i) list->pushBackCustomItem(item(100, 100, i));
    EXPECT_EQ(list->getInnerContainerSize(), (Size{1000, 100}));
    EXPECT_EQ(list->getItem(2)->getPosition(), (Vec2{250, 50}));
    list->jumpToRight();
    // The far end is view minus content: 300 - 1000 = -700.
    EXPECT_EQ(list->getInnerContainerPosition().x, -700.f);
    list->jumpToLeft();
    EXPECT_EQ(list->getInnerContainerPosition().x, 0.f);
    // Item 5 (x 500..600) centred in the view: its middle 550 at view x 150.
    list->jumpToItem(5, {0.5f, 0.f}, {0.5f, 0.5f});
    // 150 - 550 = -400.
    EXPECT_EQ(list->getInnerContainerPosition().x, -400.f);
    // Item 9 has its middle at 950 and would need 150 - 950 = -800, beyond the end at -700.
    list->jumpToItem(9, {0.5f, 0.f}, {0.5f, 0.5f});  // clamped at the end
    EXPECT_EQ(list->getInnerContainerPosition().x, -700.f);
}

TEST_F(WidgetTest, ListScrollsToTheBottomOverTime) {
    auto* list = ui::ListView::create();
    list->setContentSize({200, 200});
    for (int i = 1; i <= 6; ++i) list->pushBackCustomItem(item(200, 100, i));
    scene()->addChild(list);
    list->jumpToTop();
    EXPECT_EQ(list->getInnerContainerPosition().y, -400.f);
    list->scrollToBottom(0.5f, true);
    // Half of the scroll: at 60 steps a second 0.5 seconds are 30 steps, so the list must be
    // moving and between its ends.
    step(15);
    EXPECT_TRUE(list->isScrolling());
    EXPECT_GT(list->getInnerContainerPosition().y, -400.f);
    EXPECT_LT(list->getInnerContainerPosition().y, 0.f);
    step(15);
    EXPECT_FALSE(list->isScrolling());
    // The end must be hit exactly, without a rounding rest from the single steps.
    EXPECT_EQ(list->getInnerContainerPosition().y, 0.f);
}

TEST_F(WidgetTest, ButtonInAListLetsTheListScrollAndClicksOnlyOnTaps) {
    auto* list = ui::ListView::create();
    list->setContentSize({200, 200});
    list->setPosition(600, 100);
    int rowClicks = 0;
    for (int i = 1; i <= 4; ++i) {
        auto* row = ui::Button::create();
        row->setContentSize({200, 100});
        row->setTag(i);
        // A row that swallowed its touches would keep the drag from the list beneath it.
        row->setSwallowTouches(false);
        row->addClickEventListener([&](Ref*) { ++rowClicks; });
        list->pushBackCustomItem(row);
    }
    scene()->addChild(list);
    list->jumpToTop();  // rows 1 and 2 show; 3 and 4 are below the view
    // The view covers y 100 to 300 on screen, and at the top row 1 fills 200 to 300.
    tapAt({700, 250});
    EXPECT_EQ(rowClicks, 1);
    touchDown(1, {700, 250});
    touchMove(1, {700, 300});
    touchMove(1, {700, 350});
    touchUp(1, {700, 350});
    EXPECT_EQ(rowClicks, 1);  // a drag scrolls, it does not click
    // Four rows make 400 in a view of 200, so the top is at -200. The finger moved up by 100 and
    // the content follows one to one, to -100.
    EXPECT_EQ(list->getInnerContainerPosition().y, -100.f);
    // Row 4 sits below the view's bottom edge: its part outside the clip takes no tap.
    list->jumpToTop();
    // With the content back at -200, row 3 covers y 0 to 100 on screen. The tap at 50 is inside
    // that row but below the view's edge at 100.
    tapAt({700, 50});
    EXPECT_EQ(rowClicks, 1);
}

TEST_F(WidgetTest, ScrollViewKeepsChildrenInItsInnerContainer) {
    auto* sv = ui::ScrollView::create();
    sv->setDirection(ui::ScrollView::Direction::Horizontal);
    sv->setContentSize({400, 200});
    sv->setInnerContainerSize({1600, 200});
    for (int i = 1; i <= 8; ++i) {
        auto* card = ui::ImageView::create();
        card->setPosition(100.f + 200.f * static_cast<float>(i - 1), 100);
        // Added to the scroll view but stored in the inner container, which is what moves. Lookups
        // through the view search there as well, so callers need not know.
        sv->addChild(card, 0, i);
    }
    EXPECT_EQ(sv->getInnerContainer()->getChildrenCount(), 8u);
    EXPECT_EQ(sv->getChildByTag(5)->getParent(), sv->getInnerContainer());
    EXPECT_EQ(sv->getInnerContainerSize(), (Size{1600, 200}));
    sv->setInnerContainerSize({100, 100});  // never below the view
    EXPECT_EQ(sv->getInnerContainerSize(), (Size{400, 200}));
    sv->setInnerContainerSize({1600, 200});
    // Percent of the scrollable way, not of the content: (1600 - 400) * 0.5 = 600.
    sv->jumpToPercentHorizontal(50);
    EXPECT_EQ(sv->getInnerContainerPosition().x, -600.f);
    sv->jumpToPercentHorizontal(150);  // clamped
    EXPECT_EQ(sv->getInnerContainerPosition().x, -1200.f);

    auto* tall = ui::ScrollView::create();
    tall->setContentSize({200, 300});
    tall->setInnerContainerSize({200, 900});
    tall->jumpToTop();
    EXPECT_EQ(tall->getInnerContainerPosition().y, -600.f);
    tall->jumpToBottom();
    EXPECT_EQ(tall->getInnerContainerPosition().y, 0.f);
    // Vertical percent counts from the top, so 0 gives -600 while 100 would be the bottom at 0.
    tall->jumpToPercentVertical(0);
    EXPECT_EQ(tall->getInnerContainerPosition().y, -600.f);
}

TEST_F(WidgetTest, ListAndScrollViewFromALayoutFile) {
    auto path = writableDir() / "list.csb";
    std::ofstream(path) << R"({"root": {"kind": "Node", "children": [
      {"kind": "ListView", "name": "list", "size": [300, 100], "direction": "horizontal", "margin": 5, "children": [
        {"kind": "Button", "name": "template", "size": [100, 100], "tag": 1, "swallow": false}]},
      {"kind": "ScrollView", "name": "scroll", "size": [300, 300], "innerSize": [300, 900], "children": [
        {"kind": "ImageView", "name": "card", "tag": 9, "x": 150, "y": 800}]}]}})";
    Node* root = StudioLoader::createNode(path.string());
    auto* list = root->getChildByPath<ui::ListView>("list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItemCount(), 1u);
    // The loader must pass on "swallow": false from the file, or the template's copies would block
    // scrolling.
    EXPECT_FALSE(dynamic_cast<ui::Button*>(list->getItem(0))->isSwallowTouches());
    // The row leaves by its own call instead of through the list, so the count is read after a
    // layout pass.
    list->getItem(0)->removeFromParent();  // the template placed in the file goes
    list->doLayout();
    EXPECT_EQ(list->getItemCount(), 0u);
    auto* scroll = root->getChildByPath<ui::ScrollView>("scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getChildByTag(9)->getName(), "card");
    // The view is 300 high and the content 900, so the top is at 300 - 900 = -600.
    EXPECT_EQ(scroll->getInnerContainerPosition().y, -600.f);  // starts at the top
}

// Rows of a list are found, tapped and animated by name path and by tag like any other child,
// and removing one through the list closes the gap.
TEST_F(WidgetTest, PathsTapsTimelinesAndRemovalReachInsideALayoutList) {
    auto path = writableDir() / "rows.csb";
    // The tracks address their targets from the root: "#2" picks a child by its tag, the other
    // steps by name. Both rows hold a "count_text", so the path has to tell them apart.
    std::ofstream(path) << R"({"root": {"kind": "Node", "name": "layer", "children": [
      {"kind": "Panel", "name": "bg_img", "size": [200, 400], "children": [
        {"kind": "ListView", "name": "list", "size": [200, 400], "children": [
          {"kind": "Button", "name": "tmpl", "size": [200, 100], "swallow": false},
          {"kind": "Button", "name": "row1", "tag": 1, "size": [200, 100], "swallow": false, "children": [
            {"kind": "Text", "name": "count_text", "text": "1"}]},
          {"kind": "Button", "name": "row2", "tag": 2, "size": [200, 100], "swallow": false, "children": [
            {"kind": "Text", "name": "count_text", "text": "2"}]}]}]}]},
      "timeline": {"sections": [{"name": "play", "start": 0, "end": 10}], "tracks": [
        {"target": "bg_img/list/#2", "property": "opacity", "keys": [{"frame": 0, "value": 255}, {"frame": 10, "value": 0}]},
        {"target": "bg_img/list/row1/count_text", "property": "visible", "keys": [{"frame": 0, "value": false}]}]}})";
    Node* root = StudioLoader::createNode(path.string());
    scene()->addChild(root);

    auto* count = root->getChildByPath<ui::Text>("bg_img/list/row2/count_text");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "2");
    auto* list = root->getChildByPath<ui::ListView>("bg_img/list");
    ASSERT_NE(list, nullptr);
    auto* row2 = dynamic_cast<ui::Button*>(list->getChildByTag(2));
    ASSERT_NE(row2, nullptr);
    // Name path and tag must lead to the same object.
    EXPECT_EQ(root->getChildByPath("bg_img/list/row2"), row2);
    int rowClicks = 0;
    row2->addClickEventListener([&](Ref*) { ++rowClicks; });
    EXPECT_TRUE(tapPath("bg_img/list/row2"));
    EXPECT_EQ(rowClicks, 1);

    Timeline* tl = StudioLoader::createTimeline(path.string());
    // Run on the root, because the target paths begin at its children.
    root->runAction(tl);
    ASSERT_TRUE(tl->play("play", false));
    // Two steps past the section's last frame, 10, so the final key has been applied.
    step(12);
    EXPECT_EQ(row2->getOpacity(), 0);
    // Row 1 keeps its opacity, which shows that "#2" did not match by position or touch its
    // neighbour.
    EXPECT_EQ(list->getChildByTag(1)->getOpacity(), 255);
    EXPECT_FALSE(root->getChildByPath("bg_img/list/row1/count_text")->isVisible());

    // The template placed in the file goes; the rows move up into its place.
    Node* tmpl = list->getChildByName("tmpl");
    ASSERT_NE(tmpl, nullptr);
    // Both places are noted before the removal, as the rows move as soon as an item goes.
    const Vec2 top = tmpl->getPosition();
    const Vec2 second = list->getChildByTag(1)->getPosition();
    // The generic child calls have to be routed through the list, so that its item order and
    // layout stay in step with the children.
    list->removeChildByName("tmpl");
    EXPECT_EQ(list->getItemCount(), 2u);
    EXPECT_EQ(list->getChildByTag(1)->getPosition(), top);
    EXPECT_EQ(row2->getPosition(), second);
    // Now row 2 is the sole item: it becomes index 0 and takes the top place.
    list->removeChild(list->getChildByTag(1));
    EXPECT_EQ(list->getIndex(row2), 0);
    EXPECT_EQ(row2->getPosition(), top);
    // The root is an ancestor of the list, not a child, so the count must stay at 1.
    list->removeChild(root);  // not an item: nothing happens
    EXPECT_EQ(list->getItemCount(), 1u);
}

} // namespace
} // namespace eng
