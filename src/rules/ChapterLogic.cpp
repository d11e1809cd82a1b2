/*
 * Answers the campaign screens: each handler reads the chapter, stage and stamina models, fills a
 * message with a fixed id and sends it. The path runs from the chapter list to a chapter, a stage
 * card and the fight, and the back2 methods send a screen again from the remembered selection. The
 * current chapter is held by the Chapter model and the current stage in m_currStage, so a
 * selection has to be stored before the matching back2 method runs.
 */
#include "rules/ChapterLogic.h"

// The campaign map: the chapter list, a chapter's stages, a stage card, the start of a stage and
// the star boxes. The abyss handlers are in ChapterLogicAbyss.cpp.

#include "control/ClientLogic.h"
#include "services/GameUtils.h"
#include "control/L2EProtocol.h"
#include "services/StringData.h"
#include "data/Account.h"
#include "data/Arena.h"
#include "data/Chapter.h"
#include "data/Proving.h"
#include "data/Tower.h"
#include "data/VIT.h"
#include "rules/RulesSupport.h"

using rules::rowOf;
using rules::send;

namespace {

constexpr int kStarBoxes = 3;
// A chapter row stores its rewards in one flat array, three per box, so box b starts at index 3 *
// (b - 1).
constexpr int kBoxRewards = 3;

// Star boxes code their rewards on their own: 1 gold, 2 VIT, 3 proving tickets, 4 diamonds.
struct StarBoxKind {
    const char* icon;
    const char* nameKey;
};

const StarBoxKind* starBoxKind(int kind) {
    static const StarBoxKind kinds[] = {
        {"drop-16.png", "gold"},
        {"tilibiao.png", "VIT"},
        {"saodangquan.png", "prov_ticket"},
        {"drop-17.png", "diamond"},
    };
    // Kinds count from 1, the array from 0. Any other kind gives null, which callers must test.
    // The array is static, so the pointer stays valid; the bound 4 must match its length.
    return kind >= 1 && kind <= 4 ? &kinds[kind - 1] : nullptr;
}

std::string commonIcon(const char* file) { return GameUtils::format("ui/common/%s", file); }

} // namespace

ChapterLogic::ChapterLogic() {
    m_chapter = Singleton<Chapter>::instance();
    m_vit = Singleton<VIT>::instance();
    m_tower = Singleton<Tower>::instance();
    m_arena = Singleton<Arena>::instance();
    m_chapter->readConfigFile();
    // When readJson yields 0, defaults are built and then parsed, so the model goes through the
    // same parsing step as with a save. The VIT, tower and arena models are only fetched here, not
    // loaded.
    if (m_chapter->readJson() == 0) {
        m_chapter->save2EmptyCoreStr();
        m_chapter->parseJson();
    }
}

// ---- chapter list ----

void ChapterLogic::showBattle() {
    const int top = m_chapter->getMaxChapterId();
    // 0 means that no chapter has been chosen yet; the highest one is then stored as current, so
    // later screens use it too.
    if (m_chapter->getCurrChapter() == 0) m_chapter->setCurrChapter(top);
    const int curr = m_chapter->getCurrChapter();
    __L2E_SHOW_BATTLE_CHAPTERS msg{.id = 32, .maxChapterId = top, .currChapterId = curr,
                                   .img = m_chapter->getChapterImg(curr)};
    send(&msg);
}

void ChapterLogic::back2Battle() {
    const int curr = m_chapter->getCurrChapter();
    __L2E_SHOW_BATTLE_CHAPTERS msg{.id = 33, .maxChapterId = m_chapter->getMaxChapterId(),
                                   .currChapterId = curr, .img = m_chapter->getChapterImg(curr)};
    send(&msg);
}

// Only looks up the picture of the given chapter; the current chapter does not change until
// showChapter.
void ChapterLogic::clickChapterName(__E2L_CLICK_CHAPTER_NAME msg) {
    __L2E_SHOW_CHAPTER_NAME answer{.id = 34, .chapterId = msg.chapter,
                                   .img = m_chapter->getChapterImg(msg.chapter)};
    send(&answer);
}

// ---- a chapter's stages ----

void ChapterLogic::showChapter(__E2L_SHOW_CHAPTER msg) {
    // A refused chapter gets no answer, and the current chapter stays as it was.
    if (m_chapter->enterChapter(msg.chapterId) == 0) return;
    m_chapter->setCurrChapter(msg.chapterId);
    back2Chapter();
}

void ChapterLogic::back2Chapter() {
    const int curr = m_chapter->getCurrChapter();
    __L2E_SHOW_CHAPTER_STAGES msg;
    msg.id = 35;
    msg.img = m_chapter->getChapterImg(curr);
    const __CHAPTER_SAVE_DATA save = rowOf(Chapter::saveMap, curr);
    msg.boxState[0] = save.box1;
    msg.boxState[1] = save.box2;
    msg.boxState[2] = save.box3;
    // Nothing here filters by chapter, so stageSaveMap must already hold the stages of the chapter
    // being shown.
    for (const auto& [stageId, stage] : m_chapter->stageSaveMap) {
        if (!stage.open) continue;
        const __STAGE_CONFIG row = rowOf(m_chapter->stageConfigMap, stageId);
        msg.stages.push_back({.stageId = stageId, .img = row.img, .icon = row.icon,
                              .star1 = stage.star1, .star2 = stage.star2, .star3 = stage.star3});
        // Just the value 1 counts as an earned star: a stage with 1, 1, 0 adds 2.
        msg.starCount += (stage.star1 == 1) + (stage.star2 == 1) + (stage.star3 == 1);
    }
    send(&msg);
}

// ---- stage card and start ----

void ChapterLogic::showStage(__E2L_SHOW_STAGE msg) {
    // Kept for back2Stage and startStage, which take no stage id of their own.
    m_currStage = msg.stageId;
    back2Stage();
}

void ChapterLogic::back2Stage() {
    const __STAGE_CONFIG row = rowOf(m_chapter->stageConfigMap, m_currStage);
    const __STAGE_SAVE_DATA save = rowOf(m_chapter->stageSaveMap, m_currStage);
    __L2E_SHOW_STAGE msg;
    msg.id = 36;
    msg.stageId = m_currStage;
    msg.img = row.img;
    msg.heroImg = GameUtils::format("choose0%d.png", Singleton<Account>::instance()->getData().curr_job);
    msg.star[0] = save.star1;
    msg.star[1] = save.star2;
    msg.star[2] = save.star3;
    // The first star is for winning; then at most two of the row's conditions, in this order.
    // The potion condition carries no value.
    const int conditions[3][2] = {{1, row.star_second}, {2, row.star_hp_per}, {3, row.star_use_bottle}};
    // Slot 0 belongs to the win star. With star_second 90, star_hp_per 0 and star_use_bottle 1,
    // slot 1 gets type 1 with value 90 and slot 2 gets type 3 with value 0. If all three are set,
    // the potion condition is dropped.
    int slot = 1;
    for (const auto& [kind, value] : conditions) {
        if (value == 0 || slot > 2) continue;
        msg.starType[slot] = kind;
        msg.starValue[slot] = kind == 3 ? 0 : value;
        ++slot;
    }
    // This is base plus the uncapped extra pool, so it can be larger than vitCap.
    msg.vit = m_vit->getTotalVIT();
    msg.vitCap = m_vit->getMaxBaseVIT();
    msg.gold = row.bounds_gold;
    msg.exp = row.bounds_exp;
    // The first-win bonus is shown only while the win star is missing.
    if (save.star1 == 0) {
        msg.firstGold = row.first_gold;
        msg.firstExp = row.first_exp;
    }
    send(&msg);
}

void ChapterLogic::startStage() {
    // The other modes' selections are cleared so that just m_currStage describes the coming fight.
    m_currAbyss = 0;
    m_currTower = 0;
    m_currArena = 0;
    // No stamina is taken here: the settlement of a won fight takes it.
    const int cost = rowOf(m_chapter->stageConfigMap, m_currStage).cost_VIT;
    // Having exactly the cost is enough: at cost 6, a total of 6 starts the fight and 5 reports a
    // shortage. The answer is sent either way, but the battle state is entered only without a
    // shortage.
    __L2E_START_STAGE msg{.id = 37, .vitShort = m_vit->getTotalVIT() < cost ? 1 : 0};
    send(&msg);
    if (msg.vitShort == 0) Singleton<ClientLogic>::instance()->ChangeState(GAME_STATE_BATTLE);
}

// ---- star boxes ----

void ChapterLogic::openStarBox(__E2L_UPDATE_ONE_VALUE msg) {
    const int box = msg.value;
    // Only boxes 1 to 3 exist; any other index would read rewards outside the nine.
    if (box < 1 || box > kStarBoxes) return;
    const int chapterId = m_chapter->getCurrChapter();
    const int result = m_chapter->openStarBox(chapterId, box);
    // 1 ends without any answer, 0 grants the rewards below, and any other result only previews
    // them.
    if (result == 1) return;
    const __CHAPTER_CONFIG row = rowOf(Chapter::configMap, chapterId);
    // Box 2 starts at index 3 and covers 3 to 5. The pointer refers into the local row, which must
    // live as long as rewards is used.
    const ChapterBoxBound* rewards = &row.bound[static_cast<std::size_t>(kBoxRewards * (box - 1))];

    if (result != 0) {
        __L2E_SHOW_STAR_BOUNDS preview;
        preview.id = 39;
        for (int k = 0; k < kBoxRewards; ++k) {
            // An unknown type leaves the icon unset, but its count is still sent.
            if (const StarBoxKind* kind = starBoxKind(rewards[k].type)) preview.icon[k] = commonIcon(kind->icon);
            preview.count[k] = rewards[k].count;
        }
        send(&preview);
        return;
    }

    Account* account = Singleton<Account>::instance();
    __L2E_SHOW_GET got;
    got.id = 124;
    for (int k = 0; k < kBoxRewards; ++k) {
        const int amount = rewards[k].count;
        got.fragment[k] = false;
        got.count[k] = amount;
        const StarBoxKind* kind = starBoxKind(rewards[k].type);
        // An entry of unknown type shows its count in the popup but grants nothing.
        if (kind == nullptr) continue;
        got.icon[k] = commonIcon(kind->icon);
        got.name[k] = StringData::shared()->stringFromKey(kind->nameKey);
        switch (rewards[k].type) {
        case 1: {
            account->changeGold(amount);
            __L2E_UPDATE_GOLD side{.id = 113, .gold = account->getData().gold};
            send(&side);
            break;
        }
        case 2: {
            // The stamina goes into the uncapped pool, so none is lost when base is full.
            m_vit->addPlusVIT(amount);
            __L2E_UPDATE_VIT side{.id = 115, .vit = m_vit->getTotalVIT(), .vitCap = m_vit->getMaxBaseVIT()};
            send(&side);
            break;
        }
        // Tickets change no counter that is reported here, so no side message goes out.
        case 3:
            Singleton<Proving>::instance()->addTicket(amount);
            break;
        // Only type 4 gets here, since unknown types were skipped above. A new kind added to
        // starBoxKind needs its own case, or it would be paid out as diamonds.
        default: {
            account->changeDiamond(amount);
            __L2E_UPDATE_DIAMOND side{.id = 114, .diamond = account->getData().diamond};
            send(&side);
            break;
        }
        }
    }
    // The popup goes out after the loop, once all three slots are filled and the counters have
    // been updated; the opened box is reported last.
    send(&got);
    __L2E_OPEN_STAR_BOX opened{.id = 38, .box = box};
    send(&opened);
}


