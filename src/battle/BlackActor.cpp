/*
 * Builds a fighter's record from the data tables in stages. readFile takes the base values from
 * the fighter row; initPlayerData or initSkills then fills the skill slots, follows link and
 * charge ids to load the skills, and loads their tags. calSkillDis comes last, because it measures
 * reach from the loaded skills and tags. The combo ids are found through the process-wide atkIdx,
 * so two records must not be built at the same time.
 */
#include "battle/BlackActor.h"

#include "battle/BlackColossus.h"
#include "battle/TableRow.h"
#include "engine/base/Log.h"
#include "engine/base/Numeric.h"
#include "engine/io/Json.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int atkIdx = 0;

GameReader::IdTable BlackActor::idTable;

void BlackActor::initIdTable(rapidjson::Document& document) { GameReader::initIdTable(document, "ID", idTable); }

int BlackActor::readFile(int id, const std::string& file) {
    rapidjson::Document* doc = GameReader::getDocInstance(file);
    if (!doc) return 0;
    // The robot's values replace those of its fighter row even if that row is missing, and a
    // non-zero job is then enough to count as read. The id argument is unused on this path.
    if (m_isOpponent) {
        const int read = initData(m_robot.fighterId, *doc);
        setupDataWithRobot();
        return read != 0 || m_robot.job != 0 ? 1 : 0;
    }
    return initData(id, *doc);
}

int BlackActor::initData(int id, rapidjson::Document& document) {
    const rapidjson::Value* found = findTableRow(&document, idTable, id);
    if (!found) return 0;
    const rapidjson::Value& row = *found;
    const TableValues v(row, kFighterFile);
    m_id = eng::json::getInt(row, "ID");
    m_name = eng::json::getString(row, "name");
    m_resName = eng::json::getString(row, "csb_file");
    m_scaleRate = v.getFloat("scale_factor");
    m_moveSpeed = static_cast<float>(v.getInt("move_speed"));
    m_rushSpeed = v.getFloat("rush_speed");
    m_hp = m_maxHp = v.getFloat("hp");
    m_barCount = v.getInt("bar_count");
    m_mp = m_maxMp = v.getFloat("mp");
    m_attack = v.getFloat("attack");
    m_defence = v.getFloat("defence");
    m_hitRatio = v.getFloat("hitRatio");
    m_dodgeRatio = v.getFloat("dodgeRatio");
    m_critRatio = v.getFloat("critRatio");
    m_tenacity = v.getFloat("tenacity");
    for (int i = 0; i < 6; ++i) m_resist[i] = v.getFloat(kResistKeys[i]);
    m_level = v.getInt("level");
    m_job = v.getInt("job");
    m_stateMachine = eng::json::getString(row, "state_machine");
    m_waitTime = v.getFloat("wait_time");
    m_deHitDown = v.getFloat("deHitDown");
    m_atkSkillId = m_atk1SkillId = v.getInt("atk1");
    m_atk2SkillId = v.getInt("atk2");
    m_atk3SkillId = v.getInt("atk3");
    m_atk4SkillId = v.getInt("atk4");
    m_skillA = v.getInt("curr_skill_1");
    m_skillB = v.getInt("curr_skill_2");
    m_skillC = v.getInt("curr_skill_3");
    m_skillD = v.getInt("curr_skill_4");
    m_skillSP = v.getInt("SPSkill");
    m_runAtk1 = v.getInt("RunAtk1");
    m_runAtk2 = v.getInt("RunAtk2");
    m_runAtk = m_runAtk1;
    m_de2AirRate = static_cast<float>(v.getInt("body"));
    m_deDownRate = static_cast<float>(v.getInt("balance"));
    m_immuBuffRate = static_cast<float>(v.getInt("immuBuff"));
    m_atkAThreshold = static_cast<float>(v.getInt("atkAThreshold"));
    m_hurtAThreshold = static_cast<float>(v.getInt("hurtAThreshold"));
    m_maxAv = static_cast<float>(v.getInt("MaxAV"));
    m_maxAp = static_cast<float>(v.getInt("MaxAP"));
    m_mpRecover = v.getFloat("MpRecover");
    m_ghost = m_maxGhost = 3.f;
    return 1;
}

void BlackActor::getActorRes(int id, const std::string& file, std::string& out) {
    const rapidjson::Value* row = findTableRow(GameReader::getDocInstance(file), idTable, id);
    out = row ? eng::json::getString(*row, "csb_file") : std::string();
}

void BlackActor::setupDataWithRobot() {
    m_colossusId = 0;
    m_guardId = 0;
    m_name = m_robot.name;
    m_job = m_robot.job;
    m_hp = m_maxHp = static_cast<float>(m_robot.hp);
    m_attack = static_cast<float>(m_robot.attack);
    m_defence = static_cast<float>(m_robot.defence);
    m_critRatio = static_cast<float>(m_robot.crit);
    m_tenacity = static_cast<float>(m_robot.decrit);
    m_holySwordSkillId = m_robot.holySwordId;
    for (int i = 0; i < 3; ++i) m_extraSkillIds[i] = m_robot.petIds[i];
}

void BlackActor::initPlayerData() {
    m_colossusId = 0;
    m_guardId = 0;
    initSelSkill();
    initSelSkillTag();
}

void BlackActor::initSkills(int holySwordSkillId, const int ids[3]) {
    m_colossusId = 0;
    m_guardId = 0;
    m_holySwordSkillId = holySwordSkillId;
    for (int i = 0; i < 3; ++i) m_extraSkillIds[i] = ids ? ids[i] : 0;
    initSelSkill();
    initSelSkillTag();
}

void BlackActor::initSelSkill() {
    // The cursor still holds the position the last fighter's chain reached, so it restarts at 1;
    // left at 4, the links read below would fill no combo id.
    atkIdx = 1;
    m_petCount = 0;
    m_maxPetCount = 0;
    m_selSkills.clear();
    m_selFlat.fill(0);
    putSelSkill(0, m_atk1SkillId);
    putSelSkill(1, m_skillA);
    putSelSkill(2, m_skillB);
    putSelSkill(3, m_skillC);
    putSelSkill(4, m_skillD);
    putSelSkill(9, m_skillSP);
    putSelSkill(10, m_runAtk1);
    putSelSkill(5, m_holySwordSkillId);
    for (int i = 0; i < 3; ++i) putSelSkill(6 + i, m_extraSkillIds[i]);

    // RunAtk2 has no slot, so the ids to load are listed apart from the slots; zero ids are
    // dropped by the chain walk.
    const int order[] = {m_atk1SkillId, m_runAtk1, m_runAtk2, m_skillA, m_skillB, m_skillC, m_skillD,
                         m_skillSP, m_holySwordSkillId, m_extraSkillIds[0], m_extraSkillIds[1], m_extraSkillIds[2]};
    for (int id : order) readRelativeSkill(id);
}

void BlackActor::readRelativeSkill(int skillId) {
    std::set<int> chain;
    readRelativeSkillChain(skillId, chain);
}

void BlackActor::readRelativeSkillChain(int skillId, std::set<int>& chain) {
    if (skillId <= 0) return;
    // The limit works out as 21474835, whose last tag id 2147483599 still fits an int, while the
    // next skill's would reach 2147483699.
    if (skillId > kMostSkillId) {
        eng::log("BlackActor: fighter %d names skill %d, past the last skill id %d; left out", m_id, skillId, kMostSkillId);
        return;
    }
    // A link or charge chain that comes back to a skill already on it would never end.
    if (!chain.insert(skillId).second) {
        eng::log("BlackActor: skill chain of %d comes back to %d", m_id, skillId);
        return;
    }
    auto skill = std::make_unique<Skill>();
    skill->readFile(skillId, kSkillFile);
    if (skill->getSkillType() == 4) {
        ++m_petCount;
        ++m_maxPetCount;
    }
    // Taken before the move below, which leaves skill null.
    const int linkId = skill->getLinkID();
    const int xuliId = skill->getXuliId();
    const float base = skill->getBaseSkillID();
    m_skills[skillId] = std::move(skill);  // a re-read id replaces its entry
    if (linkId > 0) {
        // Only skills whose base is the first attack fill the combo. If 1001 links to 1002, 1003
        // and 1004 in turn, all with base 1001, they become atk2, atk3 and atk4 and the cursor
        // stops at 4, so a further link is loaded without changing them.
        if (base == static_cast<float>(m_atk1SkillId)) {
            if (atkIdx == 1) m_atk2SkillId = linkId;
            else if (atkIdx == 2) m_atk3SkillId = linkId;
            else if (atkIdx == 3) m_atk4SkillId = linkId;
            if (atkIdx < 4) ++atkIdx;
        }
        readRelativeSkillChain(linkId, chain);
    }
    if (xuliId > 0) readRelativeSkillChain(xuliId, chain);
}

// Puts the first listed skill in slot 1 and loads every listed skill with its chain, but no tags,
// which need initSelSkillTag afterwards. Clearing the current attack id leaves slot 0 as it is.
void BlackActor::initClsSelSkill(const BlackColossus& colossus) {
    const auto& list = colossus.getSkills();
    if (!list.empty()) putSelSkill(1, list.begin()->second.getSkillId());
    m_atkSkillId = 0;
    for (const auto& [key, s] : list) readRelativeSkill(s.getSkillId());
}

void BlackActor::initSelSkillTag() {
    // readRelativeSkillTag looks in this table directly, so it has to be filled before the loop;
    // if there is no document it stays empty and no skill gets tags.
    if (SkillTag::idTable.empty()) {
        rapidjson::Document* doc = GameReader::getDocInstance(kSkillTagFile);
        if (doc) GameReader::initIdTable(*doc, "ID", SkillTag::idTable);
    }
    for (const auto& [id, skill] : m_skills) readRelativeSkillTag(id);
}

void BlackActor::readRelativeSkillTag(int skillId) {
    if (skillId <= 0 || skillId > kMostSkillId) return;  // its tag ids would not fit an int
    for (int n = 1; n <= 99; ++n) {
        const int tagId = skillId * 100 + n;
        // Tag numbers run on from 1 and the first gap ends the search: with 100101, 100102 and
        // 100104 in the table, skill 1001 gets the first two.
        if (SkillTag::idTable.count(tagId) == 0) break;
        auto tag = std::make_unique<SkillTag>();
        tag->readFile(tagId, kSkillTagFile);
        m_skillTags[tagId] = std::move(tag);
    }
}

// A skill's reach is the furthest hit edge met while its tags move the fighter on. Moves of 10 and
// 20 with maxX at 50 and -60 give 10 + 50 = 60 and 30 + 60 = 90, so the reach is 90.
void BlackActor::calSkillDis() {
    float s = 0.f;
    for (const auto& [id, skill] : m_skills) {
        skill->setHasBullet(false);
        float v = 0.f;
        float m = 0.f;
        auto it = m_skillTags.lower_bound(id * 100 + 1);
        for (; it != m_skillTags.end() && it->first <= id * 100 + 99; ++it) {
            const SkillTag& tag = *it->second;
            m += tag.getAtkMove();
            const eng::Rect r = tag.getAttackRect();
            v = std::max(v, m + static_cast<float>(eng::clampedInt(std::fabs(r.maxX()))));
            if (tag.getBulletID() > 0) skill->setHasBullet(true);
        }
        // Zero stands for no reach kept so far; reaches of 120, 80 and 90 leave 80.
        if (s == 0.f || s > v) s = v;
        skill->setValidDis(v);
    }
    m_safeDis = s;
}

int BlackActor::getSelSkill(int slot) const {
    if (slot >= 0 && slot < kFlatSlots) return m_selFlat[static_cast<std::size_t>(slot)];
    auto it = m_selSkills.find(slot);
    return it == m_selSkills.end() ? 0 : it->second;
}

// The record keeps ownership, and reading the same id again destroys the old Skill, so a pointer
// must not be held across another skill set-up.
Skill* BlackActor::getSkill(int skillId) const {
    auto it = m_skills.find(skillId);
    return it == m_skills.end() ? nullptr : it->second.get();
}

SkillTag* BlackActor::getSkillTag(int tagId) const {
    auto it = m_skillTags.find(tagId);
    return it == m_skillTags.end() ? nullptr : it->second.get();
}
