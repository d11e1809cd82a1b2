/*
 * Answers the campaign panel from the campaign model; each handler returns without an answer while
 * m_campaign is null. When a reward is taken the model decides first: a nonzero result grants
 * nothing, and on zero the config rows are paid through grantBoundByType, with one items-got
 * record sent for them all. State in the answers is read after the model has changed. A jump turns
 * a mission id into its active_type, the type into a row of a constant table, and that row into a
 * lock to test and a function to call.
 */
#include "rules/SystemLogic.h"
#include "rules/RulesSupport.h"

// The campaign panel's mission pages: the daily activity missions and their four boxes, the
// bound missions (achievement chains), and the jump from a mission to the feature that fulfils it.

#include "services/GameUtils.h"
#include "data/Account.h"
#include "data/Campaign.h"
#include "rules/ChapterLogic.h"

#include <algorithm>
#include <vector>

using namespace rules;

namespace {

constexpr int kBoundArenaScore = 8;  // bound missions of this kind show the best score reached

// Types 12 to 15, both ends included. Only the box handler asks: it leaves such rows out of the
// grant, while a mission package passes them on like the others.
bool isAllowance(int type) { return type >= 12 && type <= 15; }

// A reward row's image in the box and mission previews; experience has one here.
std::string previewIcon(int type, int itemId, const Arms* arms, const Equip* equip, const Pet* pet) {
    if (type == BOUND_EXP) {
        return GameUtils::format("ui/common/%s", "jingyan.png");
    }
    return rewardIcon(type, itemId, arms, equip, pet);
}

// L2E 148 and 151: the activity page.
void fillActiveRecord(__L2E_SHOW_CAMPAIGN_ACTIVE& msg, const Campaign* campaign) {
    const auto core = campaign->getCoreData();
    msg.totalActive = core.total_active;
    std::copy(core.box_state.begin(), core.box_state.end(), msg.boxState);
    msg.missionCount = static_cast<std::int32_t>(campaign->activeMissionConfigMap.size());
    // The config map drives the page, so each configured mission gets a line, in that map's order.
    // The seven lists are filled in step: entry i of each belongs to the same mission, and a push
    // left out of one would shift its later entries.
    for (const auto& [id, row] : campaign->activeMissionConfigMap) {
        const __ACTIVE_MISSION_DATA saved = rowOf(campaign->activeMissionMap, id);
        msg.ids.push_back(id);
        msg.descripts.push_back(row.descript);
        msg.doneCounts.push_back(saved.count);
        msg.requiredCounts.push_back(row.count);
        msg.points.push_back(row.active_val);
        msg.rewardAmounts.push_back(row.bound_count);
        msg.states.push_back(saved.bound_state);
    }
}

// A feature a mission jumps to: the function whose lock is tested (0 none) and its show call.
struct JumpTarget {
    int type;
    int lock;
    // A plain function pointer, so the lambdas in the tables can't capture; what they need comes
    // through the argument or a singleton.
    void (*open)(SystemLogic&);
};

// Activity missions, by active_type; type 8 (free diamonds) opens nothing.
const JumpTarget kActiveJumps[] = {
    {1, 10, [](SystemLogic& s) { s.showLucky(); }},
    {2, 0, [](SystemLogic&) { Singleton<ChapterLogic>::instance()->showBattle(); }},
    {3, 3, [](SystemLogic& s) { s.showHallAbyss(); }},
    {4, 6, [](SystemLogic&) { Singleton<ChapterLogic>::instance()->showTower(); }},
    {5, 8, [](SystemLogic& s) { s.showHallProv(); }},
    {6, 9, [](SystemLogic& s) { s.showHallArena(); }},
    {7, 11, [](SystemLogic& s) { s.showHallPetOffer(); }},
};

// Bound missions, by active_type; the VIP kind opens the shop as the hall's shop button does.
const JumpTarget kBoundJumps[] = {
    {1, 1, [](SystemLogic& s) { s.showHallHero(); }},
    {2, 4, [](SystemLogic& s) { s.showHallPet(); }},
    {3, 7, [](SystemLogic& s) { s.showHallHolySword(); }},
    {4, 5, [](SystemLogic& s) { s.showHallArms(); }},
    {5, 5, [](SystemLogic& s) { s.showHallArms(); }},
    {6, 11, [](SystemLogic& s) { s.showHallPetOffer(); }},
    {7, 0, [](SystemLogic&) { Singleton<ChapterLogic>::instance()->showBattle(); }},
    {8, 9, [](SystemLogic& s) { s.showHallArena(); }},
    {9, 3, [](SystemLogic& s) { s.showHallAbyss(); }},
    {10, 0, [](SystemLogic& s) { s.showHallShop(__E2L_UPDATE_ONE_VALUE{.id = 43, .value = 1}); }},
    {11, 0, [](SystemLogic&) { Singleton<ChapterLogic>::instance()->showBattle(); }},
};

// N is deduced from the array, so a table can grow without a count to keep up. An unlisted type
// gives nullptr, which jump takes as a target with no lock and no screen.
template <std::size_t N>
const JumpTarget* findJump(const JumpTarget (&table)[N], int type) {
    const auto it = std::find_if(std::begin(table), std::end(table), [type](const JumpTarget& t) { return t.type == type; });
    return it == std::end(table) ? nullptr : it;
}

// L2E 154 after the model's tips were recomputed.
void sendCampaignTip(const Campaign* campaign) {
    __L2E_UPDATE_CAMPAIGN_TIP msg{.id = 154, .activeTip = campaign->getActiveTip(), .boundTip = campaign->getBoundTip()};
    send(&msg);
}

// Tips recomputed, then the hall's campaign dot and the panel's two dots.
void sendCampaignTips(Campaign* campaign) {
    campaign->checkTip();
    sendTip(7, campaign->getTip());
    sendCampaignTip(campaign);
}

// A jump: refused while the target is locked, else the panel closes and the feature opens.
void jump(SystemLogic& rules, const Account* account, const JumpTarget* target) {
    // Lock 0 skips the lookup, so such targets open at any time; otherwise a lock value of 1 means
    // still locked. A refused jump sends 155 and not the message that closes the panel.
    if (target != nullptr && target->lock != 0 && rowOf(account->unlockDataMap, target->lock).lock == 1) {
        L2EMessage locked{.id = 155};
        send(&locked);
        return;
    }
    // The close goes out before the feature's own messages. It is sent for a null target as well:
    // activity type 8 has no row, so a jump from it just closes the panel.
    L2EMessage hide{.id = 147};
    send(&hide);
    if (target != nullptr) {
        target->open(rules);
    }
}

} // namespace

void SystemLogic::showCampaignActive() {
    if (m_campaign == nullptr) {
        return;
    }
    __L2E_SHOW_CAMPAIGN_ACTIVE msg;
    msg.id = 148;
    fillActiveRecord(msg, m_campaign);
    send(&msg);
}

void SystemLogic::takeCampaignActiveBound(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_campaign == nullptr) {
        return;
    }
    __L2E_UPDATE_CAMPAIGN_MISSION_BOUND answer;
    answer.id = 149;
    answer.result = m_campaign->takeActiveMissionBound(msg.value);
    if (answer.result != 0) {
        send(&answer);
        return;
    }
    sendCampaignTips(m_campaign);
    const __ACTIVE_MISSION_CONFIG row = rowOf(m_campaign->activeMissionConfigMap, msg.value);
    __L2E_SHOW_GET got;
    grantBoundByType(row.bound_type, row.bound_id, row.bound_count, got, 0);
    send(&got);
    // Read again after the take, so that the total, the box states and the mission state below
    // include the mission just taken.
    const auto core = m_campaign->getCoreData();
    answer.missionId = msg.value;
    answer.totalActive = core.total_active;
    std::copy(core.box_state.begin(), core.box_state.end(), answer.boxState);
    answer.state = rowOf(m_campaign->activeMissionMap, msg.value).bound_state;
    send(&answer);
}

// One request serves two purposes. msg.value names the box; if the model refuses it, the answer
// lists the box's rewards as a preview with icons and amounts, and if it accepts, the rewards are
// granted and the new box states sent.
void SystemLogic::takeCampaignActiveBoxBound(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_campaign == nullptr) {
        return;
    }
    __L2E_UPDATE_CAMPAIGN_ACTIVE_BOX answer;
    answer.id = 150;
    answer.result = m_campaign->takeBoxBound(msg.value);
    std::vector<int> rows;
    m_campaign->getPackageById(msg.value, rows);
    // The items-got list holds 20 rewards; rows past it are neither granted nor shown.
    answer.entries = std::min<std::int32_t>(static_cast<std::int32_t>(rows.size()), kShowGetEntries);
    if (answer.result != 0) {
        for (int i = 0; i < answer.entries; ++i) {
            const __ACTIVE_BOX_CONFIG row = rowOf(m_campaign->activeBoxConfigMap, rows[i]);
            answer.icons[i] = previewIcon(row.bound_type, row.bound_id, m_arms, m_equip, m_pet);
            answer.amounts[i] = row.bound_count;
        }
        send(&answer);
        return;
    }
    __L2E_SHOW_GET got;
    int index = 0;
    for (int i = 0; i < answer.entries; ++i) {
        const __ACTIVE_BOX_CONFIG row = rowOf(m_campaign->activeBoxConfigMap, rows[i]);
        // Skipped before index++ runs, so the shown entries stay without gaps: for three rows of
        // which the second has type 13, the others go to entries 0 and 1. answer.entries still
        // counts all three.
        if (isAllowance(row.bound_type)) continue;
        grantBoundByType(row.bound_type, row.bound_id, row.bound_count, got, index++, true);
    }
    send(&got);
    const auto core = m_campaign->getCoreData();
    std::copy(core.box_state.begin(), core.box_state.end(), answer.boxState);
    send(&answer);
}

void SystemLogic::refreshCampaignActive() {
    if (m_campaign == nullptr) {
        return;
    }
    // Has to come before the record is filled, or message 151 would carry the state from before
    // the reset.
    m_campaign->resetActive();
    sendTime(22);
    __L2E_SHOW_CAMPAIGN_ACTIVE msg;
    msg.id = 151;
    fillActiveRecord(msg, m_campaign);
    send(&msg);
    sendCampaignTips(m_campaign);
}

// Lists what currBoundMission selects, cut to kBoundMissionsShown because the record's arrays are
// written by index. Also called after a mission reward is taken, to redraw the page.
void SystemLogic::showCampaignBoundMission() {
    if (m_campaign == nullptr) {
        return;
    }
    std::vector<int> listed;
    m_campaign->currBoundMission(listed);
    __L2E_UPDATE_CAMPAIGN_BOUND_MISSION msg;
    msg.id = 153;
    msg.missionCount = std::min<std::int32_t>(static_cast<std::int32_t>(listed.size()), kBoundMissionsShown);
    for (int i = 0; i < msg.missionCount; ++i) {
        const int id = listed[i];
        const __BOUND_MISSION_CONFIG row = rowOf(m_campaign->boundMissionConfigMap, id);
        const __ACTIVE_MISSION_DATA saved = rowOf(m_campaign->boundMissionMap, id);
        msg.states[i] = saved.bound_state;
        msg.ids[i] = id;
        msg.descripts[i] = row.descript;
        // The arena score kind measures a best value against active_thres, the others a running
        // count against the count asked. With max_thres 1200 and active_thres 1500 the page shows
        // 1200 of 1500, whatever the counts say.
        const bool byScore = row.active_type == kBoundArenaScore;
        msg.progress[i] = byScore ? saved.max_thres : saved.count;
        msg.targets[i] = byScore ? row.active_thres : row.count;
        msg.icons[i] = row.icon;
        std::vector<int> rewards;
        m_campaign->getBoundPackageById(row.package_id, rewards);
        msg.rewardCounts[i] = std::min<std::int32_t>(static_cast<std::int32_t>(rewards.size()), kBoundRewardsShown);
        for (int j = 0; j < msg.rewardCounts[i]; ++j) {
            const __ACTIVE_BOX_CONFIG reward = rowOf(m_campaign->boundPackageConfigMap, rewards[j]);
            msg.rewardAmount[i][j] = reward.bound_count;
            msg.rewardIcon[i][j] = previewIcon(reward.bound_type, reward.bound_id, m_arms, m_equip, m_pet);
        }
    }
    send(&msg);
}

void SystemLogic::takeCampaignMissionReward(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_campaign == nullptr) {
        return;
    }
    // Read before taking: a taken mission gives its place to its successor.
    const int packageId = rowOf(m_campaign->boundMissionConfigMap, msg.value).package_id;
    // A refusal ends here without any message, unlike the activity missions, which answer with the
    // result.
    if (m_campaign->takeBoundMissionReward(msg.value) != 0) {
        return;
    }
    // Sent after the take, so the page already reflects the change of missions; the rewards are
    // granted and shown last.
    showCampaignBoundMission();
    sendCampaignTips(m_campaign);
    std::vector<int> rows;
    m_campaign->getBoundPackageById(packageId, rows);
    __L2E_SHOW_GET got;
    int index = 0;
    for (int id : rows) {
        if (index >= kShowGetEntries) break;
        // Unlike a box, a package keeps an entry for every row: an allowance shows its amount alone.
        const __ACTIVE_BOX_CONFIG row = rowOf(m_campaign->boundPackageConfigMap, id);
        grantBoundByType(row.bound_type, row.bound_id, row.bound_count, got, index++, true);
    }
    send(&got);
}

void SystemLogic::campaignActiveJump(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_campaign == nullptr) {
        return;
    }
    // The request carries a mission id and the table is keyed by active_type, so the config row
    // links the two. Both tables number their types separately: type 1 opens showLucky here and
    // showHallHero for a bound mission.
    const int type = rowOf(m_campaign->activeMissionConfigMap, msg.value).active_type;
    jump(*this, m_account, findJump(kActiveJumps, type));
}

void SystemLogic::campaignMissionJump(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_campaign == nullptr) {
        return;
    }
    const int type = rowOf(m_campaign->boundMissionConfigMap, msg.value).active_type;
    jump(*this, m_account, findJump(kBoundJumps, type));
}
