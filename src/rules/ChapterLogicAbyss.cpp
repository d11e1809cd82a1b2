/*
 * Serves the abyss requests by reading the Abyss model and the stage table, then sending L2E
 * records back. The screen snapshot reads the abyss stage set into the chapter model, and the
 * start check later takes its stage cost from there. A passed check stores the stage and abyss
 * ids, so startAbyss only has to clear the tower and arena choices and change state. A reset is
 * offered with its price first and paid for in a second request.
 */
#include "rules/ChapterLogic.h"
#include "rules/SystemLogic.h"

// The abyss: the screen's snapshot, the start check and the start of a fight, the reset offer,
// the reset and the daily refresh. The check spends the fight; the battle takes the VIT of a win.

#include "control/ClientLogic.h"
#include "control/L2EProtocol.h"
#include "data/Abyss.h"
#include "data/Account.h"
#include "data/Chapter.h"
#include "data/Pet.h"
#include "data/VIT.h"
#include "rules/RulesSupport.h"

using rules::rowOf;
using rules::send;

namespace {

constexpr int kAbyssStageSet = 100;
constexpr int kResetPrice = 10;  // diamonds

// The saved arrays hold ten entries; an id from a request indexes them only when it is one of them.
bool validAbyss(int id) { return id >= 1 && id <= Abyss::kStageCount; }

} // namespace

void SystemLogic::showHallAbyss() {
    Chapter* chapter = Singleton<Chapter>::instance();
    chapter->readStageConfig(kAbyssStageSet);
    const __ABYSS_INFO info = m_abyss->getAbyssData();
    __L2E_SHOW_HALL_ABYSS msg;
    msg.id = 47;
    int k = 0;
    for (const auto& [id, row] : m_abyss->abyssConfigMap) {
        // Stops at kAbyssStages even when the table holds more rows.
        if (k == kAbyssStages) break;
        const __STAGE_CONFIG stage = rowOf(chapter->stageConfigMap, row.stage_id);
        msg.abyssId[k] = id;
        msg.stageIcon[k] = stage.icon;
        msg.animation[k] = row.animation;
        msg.petIcon[k] = rowOf(m_pet->petConfigMap, row.pet_fragment_id).icon;
        msg.fragmentCount[k] = row.pet_fragment_count;
        msg.gold[k] = stage.bounds_gold;
        msg.exp[k] = stage.bounds_exp;
        // Counts are read by slot here but by id - 1 in resetAbyss, so the two agree as long as
        // the ids run 1, 2, 3 in iteration order.
        msg.fightCount[k] = info.fight_count[k];
        ++k;
    }
    msg.openStageCount = info.open_stage_count;
    msg.vit = m_vit->getTotalVIT();
    msg.vitCap = m_vit->getMaxBaseVIT();
    msg.currAbyss = Singleton<ChapterLogic>::instance()->getCurrAbyss();
    send(&msg);
}

void ChapterLogic::checkCheckAbyss(__E2L_UPDATE_ONE_VALUE msg) {
    const int abyssId = msg.value;
    // Cleared first, so a refused check leaves no abyss chosen from an earlier request.
    m_currAbyss = 0;
    __L2E_CHECK_START_ABYSS answer{.id = 96, .result = 2};
    if (validAbyss(abyssId)) {
        Abyss* abyss = Singleton<Abyss>::instance();
        answer.result = abyss->checkStart(abyssId);
        const int stageId = rowOf(abyss->abyssConfigMap, abyssId).stage_id;
        // Too little VIT overrides whatever checkStart answered. At a cost of 6, a player with 5
        // gets result 4, while one with 6 keeps the model's answer.
        if (m_vit->getTotalVIT() < rowOf(m_chapter->stageConfigMap, stageId).cost_VIT) answer.result = 4;
        if (answer.result == 0) {
            m_currStage = stageId;
            m_currAbyss = abyssId;
            abyss->start(abyssId);
        }
    }
    send(&answer);
}

void ChapterLogic::startAbyss() {
    // A tower or arena choice left from an earlier battle would otherwise travel into this one
    // beside the abyss id.
    m_currTower = 0;
    m_currArena = 0;
    Singleton<ClientLogic>::instance()->ChangeState(GAME_STATE_BATTLE);
}

void ChapterLogic::showAyssReset(__E2L_UPDATE_ONE_VALUE msg) {
    const int abyssId = msg.value;
    if (!validAbyss(abyssId)) return;
    const __ABYSS_INFO info = Singleton<Abyss>::instance()->getAbyssData();
    __L2E_SHOW_RESET_ABYSS answer{.id = 97, .price = kResetPrice,
                                  .resetCount = info.reset_count[abyssId - 1], .abyssId = abyssId};
    send(&answer);
}

void ChapterLogic::resetAbyss(__E2L_UPDATE_ONE_VALUE msg) {
    const int abyssId = msg.value;
    __L2E_RESET_ABYSS answer{.id = 98, .result = 2};
    if (!validAbyss(abyssId)) {
        send(&answer);
        return;
    }
    Account* account = Singleton<Account>::instance();
    Abyss* abyss = Singleton<Abyss>::instance();
    // The balance is tested before the model is called, so a player with 9 diamonds gets result 3
    // and the abyss stays as it was.
    answer.result = account->getData().diamond < kResetPrice ? 3 : abyss->resetAbyss(abyssId);
    if (answer.result != 0) {
        send(&answer);
        return;
    }
    answer.abyssId = abyssId;
    // Read again after the reset, so the view gets the new count.
    answer.fightCount = abyss->getAbyssData().fight_count[abyssId - 1];
    send(&answer);
    // Charged only once the reset has succeeded; the new balance follows in its own record.
    account->changeDiamond(-kResetPrice);
    __L2E_UPDATE_DIAMOND side{.id = 114, .diamond = account->getData().diamond};
    send(&side);
}

void ChapterLogic::refreshAbyss() {
    Singleton<Abyss>::instance()->refreshAbyss();
    rules::sendTime(13);
}
