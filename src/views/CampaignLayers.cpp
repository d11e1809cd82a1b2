/*
 * Fills four hall screens that share one pattern: buildView() finds nodes, binds buttons and
 * registers listeners, then setupView() fills the nodes from a record and calls playIn() last. A
 * click sends a request by id, and cards, star boxes and abyss rows change their look when the
 * answering event arrives, not at the click. In the first three screens guide() also decides
 * whether a click counts; the abyss uses no guide. Layout nodes and popups can be missing, so
 * pointers kept in members are tested before they are followed.
 */
#include "views/CampaignLayers.h"

#include "control/E2LProtocol.h"
#include "services/GameUtils.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/studio/StudioLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"

namespace {

constexpr const char* kChaptersFile = "csb/dungeons/dungeons.csb";
constexpr const char* kCardTimelineFile = "csb/dungeons/dungeons1.csb";
constexpr const char* kStagesFile = "csb/dungeons/dungeons2.csb";
constexpr const char* kStageRowFile = "csb/dungeons/dungeons4.csb";
constexpr const char* kBoundsFile = "csb/dungeons/bound.csb";
constexpr const char* kStageFile = "csb/dungeons/dungeons3.csb";
constexpr const char* kAbyssFile = "csb/abyss/abyss.csb";
constexpr const char* kAbyssRowFile = "csb/abyss/abysschoose.csb";
constexpr const char* kAbyssResetFile = "csb/abyss/buy.csb";
constexpr int kCampaignFinger = 100;
constexpr int kGuidableStages = 10;

// Shared by the three guided screens; the abyss builds its own frame, without a finger tag.
LayerFrame campaignFrame(const char* file, int layerId) {
    LayerFrame f;
    f.file = file;
    f.layerId = layerId;
    f.fingerTag = kCampaignFinger;
    return f;
}

std::string dungeonsPicture(const std::string& name) { return GameUtils::format("ui/dungeons/%s", name.c_str()); }

// The tip box with its bottom-middle corner at a point in the finger.
void placeTipBottomMiddle(eng::Node* box, float x, float y) {
    box->setAnchorPoint({0.5f, 0.f});
    box->setPosition(x, y);
}

}  // namespace

// ---- battle chapters -------------------------------------------------------------------------

BattleChapterLayer::BattleChapterLayer() : HallLayer([] {
    LayerFrame f = campaignFrame(kChaptersFile, 2);
    f.loopAfterIn = "play";
    return f;
}()) {}

bool BattleChapterLayer::buildView() {
    m_strip = find<eng::ui::ScrollView>("bg_img/chapter_scroll");
    for (int chapter = 1; chapter <= kCards; ++chapter) {
        eng::Node* c = card(chapter);
        // A missing card is skipped and its timeline slot stays null; the other cards still work.
        if (c == nullptr) continue;
        eng::Timeline* timeline = eng::StudioLoader::createTimeline(kCardTimelineFile);
        // Every card runs its own timeline, so one can be highlighted while its neighbours stay
        // closed or at rest.
        c->runAction(timeline);
        m_cardTimelines[static_cast<std::size_t>(chapter)] = timeline;
        views::playOnce(timeline, "play1");
        // The chapter is captured by value; a reference to the loop variable would dangle once
        // buildView() returns.
        bindClick(findIn(c, "name_button"), [this, chapter](eng::Ref*) { clickChapterName(chapter); });
        bindClick(findIn(c, "bg_img/enter_button"), [this, chapter](eng::Ref*) { clickEnter(chapter); });
    }
    bindClick(find("bg_img/Button_1_0"), [this](eng::Ref*) {
        // While a guide step is pending the close button does nothing, so the player can't leave
        // in the middle of it.
        if (!guide().pending()) clickClose();
    });
    listen("SHOW_CHAPTER_NAME",
           [this](const void* record) { showChapterName(static_cast<const __L2E_SHOW_CHAPTER_NAME*>(record)); });
    // Guide button numbers equal chapter numbers here, the same numbers clickEnter() passes to
    // guide().click().
    useGuide(
        kCards, [this](int chapter) { return card(chapter) != nullptr ? findIn(card(chapter), "bg_img") : nullptr; },
        [](eng::Node* box, int) { placeTipBottomMiddle(box, 0.f, 120.f); });
    return true;
}

eng::Node* BattleChapterLayer::card(int chapter) const {
    if (chapter < 1 || chapter > kCards || m_strip == nullptr) return nullptr;
    // The cards carry their chapter number as tag in the layout; the strip itself may be missing.
    return m_strip->getContentChildByTag(chapter);
}

float BattleChapterLayer::stripPercent(float cardX, float innerWidth, float screenWidth) {
    const float room = innerWidth - screenWidth;
    if (room <= 0.f) return 0.f;  // nothing to scroll (and no division by zero)
    // Puts the card in the middle of the screen where the strip's ends allow it. With an inner
    // width of 2000 and a screen of 1000, room is 1000: a card at 900 gives 400 and 40 percent,
    // one at 300 clamps to 0, one at 1800 clamps to 100 percent.
    const float x = std::clamp(cardX - screenWidth / 2.f, 0.f, room);
    return x * 100.f / room;
}

void BattleChapterLayer::setupView(const __L2E_SHOW_BATTLE_CHAPTERS* msg) {
    if (msg == nullptr) return;
    for (int chapter = 1; chapter <= kCards; ++chapter) {
        eng::Timeline* timeline = m_cardTimelines[static_cast<std::size_t>(chapter)];
        // With maxChapterId 3, cards 1 to 3 play "play1" and cards 4 to 8 loop "close".
        if (chapter <= msg->maxChapterId) {
            views::playOnce(timeline, "play1");
        } else {
            views::playLoop(timeline, "close");
        }
    }
    // Without a card for the current chapter the strip keeps its place.
    if (eng::Node* current = card(msg->currChapterId); current != nullptr && m_strip != nullptr) {
        m_strip->jumpToPercentHorizontal(stripPercent(current->getPositionX(), m_strip->getInnerContainerSize().width,
                                                      GameUtils::winSize.width));
    }
    playIn();
    m_shownChapter = 0;
    // Comes after the loop above, because "play2" has to replace the "play1" just started on the
    // same timeline.
    highlight(msg->currChapterId, msg->img);
}

void BattleChapterLayer::highlight(int chapter, const std::string& img) {
    // Recorded before the card test, so a chapter without a card still counts as the shown one and
    // clickChapterName() ignores a click on it.
    m_shownChapter = chapter;
    eng::Node* c = card(chapter);
    if (c == nullptr) return;  // a chapter without a card shows nothing
    views::setImage(findIn(c, "bg_img/Image_2"), dungeonsPicture(img));
    views::playOnce(m_cardTimelines[static_cast<std::size_t>(chapter)], "play2");
}

void BattleChapterLayer::showChapterName(const __L2E_SHOW_CHAPTER_NAME* msg) {
    if (msg == nullptr) return;
    // The old card plays "play3" before highlight() overwrites m_shownChapter; in the other order
    // the new card would be the one sent back.
    if (card(m_shownChapter) != nullptr) {
        eng::Timeline* timeline = m_cardTimelines[static_cast<std::size_t>(m_shownChapter)];
        if (timeline != nullptr) timeline->stop();
        views::playOnce(timeline, "play3");
    }
    highlight(msg->chapterId, msg->img);
}

void BattleChapterLayer::clickChapterName(int chapter) {
    views::playEffect("click.mp3");
    if (guide().pending()) return;
    // The shown chapter needs no request. For another one the highlight moves when
    // "SHOW_CHAPTER_NAME" arrives, not here.
    if (chapter == m_shownChapter) return;
    __E2L_CLICK_CHAPTER_NAME request;
    request.chapter = chapter;
    views::send(request);
}

void BattleChapterLayer::clickEnter(int chapter) {
    views::playEffect("click.mp3");
    // The guide may refuse the click, for example on a chapter other than the one it points at;
    // then the layer stays and nothing is sent.
    if (!guide().click(chapter)) return;
    leave();
    __E2L_SHOW_CHAPTER request;
    request.chapterId = chapter;
    views::send(request);
}

// ---- chapter stages --------------------------------------------------------------------------

ChapterStagesLayer::ChapterStagesLayer() : HallLayer(campaignFrame(kStagesFile, 3)) {}

bool ChapterStagesLayer::buildView() {
    m_list = find<eng::ui::ListView>("bg_img/stage_scroll");
    bindClick(find("bg_img/close_button"), [this](eng::Ref*) {
        if (!guide().pending()) clickClose();
    });
    eng::Node* boxes = find("bg_img/box_text");
    for (int b = 1; b <= 3; ++b) {
        // Boxes are indexed by their number 1 to 3, so slot 0 stays null; records count from 0,
        // hence the b - 1 in setupView().
        m_boxes[static_cast<std::size_t>(b)] = findIn(boxes, GameUtils::format("#%d", b));
        bindClick(m_boxes[static_cast<std::size_t>(b)], [this, b](eng::Ref*) { clickBox(b); });
    }
    listen("OPEN_STAR_BOX",
           [this](const void* record) { openStarBox(static_cast<const __L2E_OPEN_STAR_BOX*>(record)->box); });
    listen("SHOW_STAR_BOUNDS",
           [this](const void* record) { showStarBounds(static_cast<const __L2E_SHOW_STAR_BOUNDS*>(record)); });
    useGuide(
        kGuidableStages, [this](int button) { return item(button - 1); },
        [](eng::Node* box, int button) {
            // The first row has its tip to the right of the finger's origin (x 30), later rows to
            // the left (x -50).
            if (button == 1) {
                placeTipBottomMiddle(box, 30.f, 30.f);
            } else {
                placeTipBottomMiddle(box, -50.f, 30.f);
            }
        });
    return true;
}

eng::Node* ChapterStagesLayer::item(int index) const { return m_list != nullptr ? m_list->getItem(index) : nullptr; }

void ChapterStagesLayer::setupView(const __L2E_SHOW_CHAPTER_STAGES* msg) {
    if (msg == nullptr) return;
    views::setImage(find("bg_img/chapter_bg_img/name_img"), dungeonsPicture(msg->img));
    views::setNumber(find("bg_img/box_text/star_count_text"), msg->starCount);
    for (int b = 1; b <= 3; ++b) {
        eng::Node* box = m_boxes[static_cast<std::size_t>(b)];
        eng::Node* particle = box != nullptr ? box->getChildByName("enable_particle") : nullptr;
        // -1 hides the box, 0 shows it bright without particles, 1 adds the particles, and 2 shows
        // it dimmed, the look openStarBox() also produces.
        switch (msg->boxState[b - 1]) {
            case -1:
                views::setShown(box, false);
                break;
            case 0:
            case 1:
                views::setShown(box, true);
                views::setBright(box, true);
                views::setShown(particle, msg->boxState[b - 1] == 1);
                break;
            case 2:
                views::setShown(box, true);
                views::setBright(box, false);
                views::setShown(particle, false);
                break;
            default:
                break;  // other values leave the box as it is
        }
    }
    if (m_list != nullptr) {
        // Emptied first, so a second record replaces the rows instead of adding to them.
        m_list->removeAllItems();
        for (const __STAGE_SUBINFO& stage : msg->stages) {
            eng::Node* row = views::loadRow(kStageRowFile);
            if (auto* start = findIn<eng::ui::Widget>(row, "start_button")) {
                start->setSwallowTouches(false);  // the list still scrolls under it
                // clickEnter() reads the stage id back from this tag; the row's place in the list
                // serves the guide alone.
                start->setTag(stage.stageId);
                bindClick(start, [this](eng::Ref* sender) { clickEnter(dynamic_cast<eng::Node*>(sender)); });
            }
            views::setImage(findIn(row, "title_img"), dungeonsPicture(stage.img));
            views::setImage(findIn(row, "icon_img"), dungeonsPicture(stage.icon));
            const std::int32_t stars[3] = {stage.star1, stage.star2, stage.star3};
            views::showStarMarks(stars, [this, row](int k) { return findIn(row, GameUtils::format("#%d", k)); });
            // The flag marks a stage without a single star: stars 0, 0, 0 show it and 0, 1, 0 hide
            // it.
            views::setShown(findIn(row, "flag_img"), stage.star1 != 1 && stage.star2 != 1 && stage.star3 != 1);
            m_list->pushBackCustomItem(row);
        }
        // Shows the end of the list, where the last stages of the record stand.
        m_list->jumpToRight();
    }
    playIn();
}

void ChapterStagesLayer::onClosing() { views::sendId(23); }

void ChapterStagesLayer::openStarBox(int box) {
    // Guards the array index: slot 0 holds no box and 4 would lie past the end.
    if (box < 1 || box > 3) return;
    eng::Node* b = m_boxes[static_cast<std::size_t>(box)];
    views::setBright(b, false);
    views::setShown(b != nullptr ? b->getChildByName("enable_particle") : nullptr, false);
}

void ChapterStagesLayer::showStarBounds(const __L2E_SHOW_STAR_BOUNDS* msg) {
    if (msg == nullptr) return;
    if (m_bounds != nullptr) m_bounds->removeFromParent();  // one preview at a time
    m_bounds = views::DimPopup::open(this, kBoundsFile);
    if (m_bounds == nullptr) return;
    const char* slots[3] = {"gold_img", "stone_img", "vit_img"};
    for (int k = 0; k < 3; ++k) {
        eng::Node* slot = m_bounds->find(slots[k]);
        // The first slot is shown even with a count of 0, the other two from 1 up. Counts 0, 5, 0
        // show gold_img with 0 and stone_img with 5, and hide vit_img.
        const bool shown = k == 0 || msg->count[k] >= 1;
        views::setShown(slot, shown);
        if (!shown) continue;
        views::setImage(slot, msg->icon[k]);
        views::setNumber(findIn(slot, "count_text"), msg->count[k]);
    }
    views::DimPopup* popup = m_bounds;
    m_bounds->bindButton("close_button", [this, popup] {
        popup->close(true, [this, popup] {
            // Cleared only if the member still names this popup; a late callback from an earlier
            // one must not forget a newer popup. The captured pointer is merely compared here, not
            // followed.
            if (m_bounds == popup) m_bounds = nullptr;
        });
    });
}

void ChapterStagesLayer::clickEnter(eng::Node* startButton) {
    views::playEffect("click.mp3");
    if (startButton == nullptr || m_list == nullptr) return;
    // The row's place in the list: the button's parent is the row.
    int index = -1;
    const auto& items = m_list->getItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Compares the list's rows with the button's parent, so this depends on start_button being
        // a direct child of the row.
        if (items[i] == startButton->getParent()) index = static_cast<int>(i);
    }
    // The guide counts from 1: the third row has index 2 and asks for button 3. A button found in
    // no row gives 0, which is no row's number.
    if (!guide().click(index + 1)) return;
    leave();
    __E2L_SHOW_STAGE request;
    request.stageId = startButton->getTag();
    views::send(request);
}

void ChapterStagesLayer::clickBox(int box) {
    views::playEffect("click.mp3");
    // The box keeps its look here; openStarBox() dims it once "OPEN_STAR_BOX" comes.
    if (guide().pending()) return;
    views::sendValue(29, box);
}

// ---- stage card ------------------------------------------------------------------------------

StageLayer::StageLayer() : HallLayer([] {
    LayerFrame f = campaignFrame(kStageFile, 4);
    f.requestBeforeOpen = 147;
    return f;
}()) {}

bool StageLayer::buildView() {
    bindClick(find("bg_img/close_button"), [this](eng::Ref*) {
        if (!guide().pending()) clickClose();
    });
    bindClick(find("bg_img/start_button"), [this](eng::Ref*) { clickStart(); });
    // The condition passed is false while a guide step is pending; the abyss passes none.
    useVitDisplay([this] { return !guide().pending(); });
    listen("START_STAGE", [this](const void* record) { startStage(static_cast<const __L2E_START_STAGE*>(record)); });
    // The start button is the single guide target, number 1, the number clickStart() passes to
    // guide().click().
    useGuide(1, [this](int) { return find("bg_img/start_button"); });
    return true;
}

std::string StageLayer::getStarText(int kind, int value) {
    // value matters for kinds 1 and 2 alone. Kind 2 with 50 gives "生命剩余50%", the doubled percent
    // sign printing one.
    switch (kind) {
        case 0: return "副本通关";
        case 1: return GameUtils::format("时间剩余%d秒", value);
        case 2: return GameUtils::format("生命剩余%d%%", value);
        case 3: return "未使用血瓶";
        default: return {};
    }
}

void StageLayer::setupView(const __L2E_SHOW_STAGE* msg) {
    if (msg == nullptr) return;
    views::setImage(find("bg_img/name_bg_img/name_img"), dungeonsPicture(msg->img));
    if (auto* hero = find<eng::ui::Button>("bg_img/sel_button")) {
        const std::string picture = GameUtils::format("ui/head/%s", msg->heroImg.c_str());
        // The same picture fills both texture arguments, so the button's look doesn't switch
        // between two images.
        hero->loadTextures(picture, picture);
    }
    showVit(msg->vit, msg->vitCap);
    views::setNumber(find("bg_img/bounds_bg/gold/count_text"), msg->gold);
    views::setNumber(find("bg_img/bounds_bg/exp/count_text"), msg->exp);
    eng::Node* first = find("bg_img/first_bg");
    // firstGold decides for the whole block: at 0 it is hidden and firstExp isn't shown, whatever
    // its value.
    views::setShown(first, msg->firstGold >= 1);
    if (msg->firstGold >= 1) {
        views::setNumber(findIn(first, "gold/count_text"), msg->firstGold);
        views::setNumber(findIn(first, "exp/count_text"), msg->firstExp);
    }
    for (int k = 1; k <= 3; ++k) {
        // Flag and text are independent: the text states the condition even when the star isn't
        // earned.
        views::setShown(find(GameUtils::format("bg_img/star%d_flag", k)), msg->star[k - 1] == 1);
        views::setText(find(GameUtils::format("bg_img/star%d_text", k)),
                       getStarText(msg->starType[k - 1], msg->starValue[k - 1]));
    }
    playIn();
}

void StageLayer::onClosing() { views::sendId(22); }

void StageLayer::startStage(const __L2E_START_STAGE* msg) {
    if (msg == nullptr) return;
    // The card closes when no VIT is short; otherwise a toast appears and the card stays open for
    // another try.
    if (msg->vitShort == 0) {
        leave();
    } else {
        toast("vit_not_enough");
    }
}

void StageLayer::clickStart() {
    views::playEffect("click.mp3");
    if (!guide().click(1)) return;
    views::sendId(21);  // the card stays until the answer
}

// ---- abyss -----------------------------------------------------------------------------------

HallAbyssLayer::HallAbyssLayer() : HallLayer([] {
    LayerFrame f;
    f.file = kAbyssFile;
    f.layerId = 13;
    f.requestBeforeOpen = 147;
    return f;
}()) {}

bool HallAbyssLayer::buildView() {
    bindClick(find("bg_img/close_button"), [this](eng::Ref*) { clickClose(); });
    m_list = find<eng::ui::ListView>("bg_img/stage_list");
    useVitDisplay();
    listen("CHECK_START_ABYSS",
           [this](const void* record) { readyStart(static_cast<const __L2E_CHECK_START_ABYSS*>(record)); });
    listen("SHOW_RESET_ABYSS",
           [this](const void* record) { showAbyssReset(static_cast<const __L2E_SHOW_RESET_ABYSS*>(record)); });
    listen("RESET_ABYSS", [this](const void* record) { reset(static_cast<const __L2E_RESET_ABYSS*>(record)); });
    return true;
}

void HallAbyssLayer::setupView(const __L2E_SHOW_HALL_ABYSS* msg) {
    if (msg == nullptr) return;
    showVit(msg->vit, msg->vitCap);
    if (m_list != nullptr) {
        m_list->removeAllItems();
        for (int k = 0; k < kAbyssStages; ++k) {
            eng::Node* row = views::loadRow(kAbyssRowFile);
            // Copied out of the record, because the button callbacks below run long after msg has
            // gone.
            const int abyssId = msg->abyssId[k];
            // itemOf() finds the row by this tag when a reset is answered.
            row->setTag(abyssId);
            if (auto* start = findIn<eng::ui::Widget>(row, "start_button")) {
                start->setSwallowTouches(false);
                bindClick(start, [this, abyssId](eng::Ref*) { clickStart(abyssId); });
            }
            // With openStageCount 3, rows 0 to 2 are open. A locked row shows "shimobg" and hides
            // name_img, along with the counts and reset button inside it.
            const bool open = k < msg->openStageCount;
            views::setShown(findIn(row, "shimobg"), !open);
            eng::Node* picture = findIn(row, "name_img");
            views::setShown(picture, open);
            if (open) {
                views::setImage(picture, GameUtils::format("ui/abyss/%s", msg->stageIcon[k].c_str()));
                const std::string& boss = msg->animation[k];
                // The armature's data has to be registered before create() can build it by name.
                eng::ArmatureDataManager::getInstance().addArmatureFileInfo(
                    GameUtils::format("actor/%s.ExportJson", boss.c_str()));
                eng::Armature* armature = eng::Armature::create(boss);
                armature->setScale(0.7f);
                armature->getAnimation()->play("wait");
                if (eng::Node* stand = findIn(row, "platform_node")) stand->addChild(armature, 10);
                eng::Node* resetButton = findIn(picture, "reset_button");
                bindClick(resetButton, [this, abyssId](eng::Ref*) { clickReset(abyssId); });
                // A reset is offered only when no fights are left.
                views::setShown(resetButton, msg->fightCount[k] == 0);
                views::setNumber(findIn(picture, "fight_count_text"), msg->fightCount[k]);
                eng::Node* pet = findIn(picture, "icon");
                views::setImage(pet, GameUtils::format("ui/common/%s", msg->petIcon[k].c_str()));
                views::setNumber(findIn(pet, "count_text"), msg->fragmentCount[k]);
                views::setNumber(findIn(picture, "gold_count"), msg->gold[k]);
                views::setNumber(findIn(picture, "exp_count"), msg->exp[k]);
            }
            m_list->pushBackCustomItem(row);
        }
        // The id is taken as a place in the list: 4 brings the item at index 3 to the horizontal
        // middle, while 0, 1 or one past the last stage shows the start.
        if (msg->currAbyss < 2 || msg->currAbyss > kAbyssStages) {
            m_list->jumpToLeft();  // an id naming no stand keeps the start too
        } else {
            m_list->jumpToItem(msg->currAbyss - 1, {0.5f, 0.f}, {0.5f, 0.5f});
        }
    }
    playIn();
}

eng::Node* HallAbyssLayer::itemOf(int abyssId) const {
    if (m_list == nullptr) return nullptr;
    for (eng::Node* row : m_list->getItems()) {
        // Returns the first row with the id, so ids are expected to differ between rows.
        if (row->getTag() == abyssId) return row;
    }
    return nullptr;
}

void HallAbyssLayer::clickStart(int abyssId) {
    if (m_starting) return;
    views::playEffect("click.mp3");
    // Set before sending, so further clicks on any row are ignored until a failed check clears it.
    // After a passed check it stays set, and a second start can't be asked for during the run-up.
    m_starting = true;
    views::sendValue(83, abyssId);
}

void HallAbyssLayer::readyStart(const __L2E_CHECK_START_ABYSS* msg) {
    if (msg == nullptr) return;
    if (msg->result != 0) {
        toastCode("start_abyss_err%d", msg->result);
        // Cleared on failure only, which lets the player try again.
        m_starting = false;
        return;
    }
    views::setShown(find("bg_img/VIT_cd_text"), false);
    views::setShown(find("bg_img/VIT_cd_tip_text"), false);
    // E2L 84 waits for the end of the "start" animation: its callback is what calls endStart().
    views::playOnce(timeline(), "start", [this] { endStart(); });
}

void HallAbyssLayer::endStart() {
    views::playEffect("click.mp3");
    views::sendId(84);
}

void HallAbyssLayer::clickReset(int abyssId) {
    views::playEffect("click.mp3");
    // First step of a reset: "SHOW_RESET_ABYSS" answers with the offer, buying sends E2L 86, and
    // "RESET_ABYSS" updates the row.
    views::sendValue(85, abyssId);
}

void HallAbyssLayer::showAbyssReset(const __L2E_SHOW_RESET_ABYSS* msg) {
    if (msg == nullptr) return;
    if (m_resetPopup != nullptr) m_resetPopup->removeFromParent();  // one offer at a time
    m_resetPopup = views::DimPopup::open(this, kAbyssResetFile);
    if (m_resetPopup == nullptr) return;
    // Kept for the buy button, which sends this id; set after the popup opened, so a failed
    // opening leaves the old value.
    m_resetAbyssId = msg->abyssId;
    views::setNumber(m_resetPopup->find("count_text"), msg->resetCount);
    views::setNumber(m_resetPopup->find("price_text"), msg->price);
    views::DimPopup* popup = m_resetPopup;
    // Both buttons pass this to close(). It forgets the popup only if it is still the current one,
    // so a replaced popup can't clear its successor's pointer.
    auto gone = [this, popup] {
        if (m_resetPopup == popup) m_resetPopup = nullptr;
    };
    m_resetPopup->bindButton("close_button", [popup, gone] { popup->close(true, gone); });
    m_resetPopup->bindButton("buy_button", [this, popup, gone] {
        views::playEffect("click.mp3");
        // Taken into a local before close(), so the send afterwards reads neither members nor
        // captures.
        const int abyssId = m_resetAbyssId;
        popup->close(false, gone);
        views::sendValue(86, abyssId);
    });
}

void HallAbyssLayer::reset(const __L2E_RESET_ABYSS* msg) {
    if (msg == nullptr) return;
    // On an error the row keeps its count and its reset button, so the player can ask again.
    if (msg->result != 0) {
        toastCode("reset_abyss_err%d", msg->result);
        return;
    }
    eng::Node* row = itemOf(msg->abyssId);
    if (row == nullptr) return;  // an id naming no stand
    // Updates the one row in place; rebuilding the list through setupView() would also move the
    // scroll position.
    views::setNumber(findIn(row, "name_img/fight_count_text"), msg->fightCount);
    views::setShown(findIn(row, "name_img/reset_button"), false);
}
