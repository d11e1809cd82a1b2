/*
 * Holds one fighter's numbers, skill slots, skills and tags, and hands them to the fight through
 * small virtual accessors. The table values come in with readFile, the slots and skills with
 * initPlayerData, initSkills or initClsSelSkill, and calSkillDis then adds the distances. A slot
 * holds only a skill id; getSkill turns it into the loaded Skill, whose tags sit under skill id *
 * 100 + n. The value setters store what they get without clamping, so the caller has to keep hp,
 * for one, within its maximum.
 */
#pragma once
// A fighter's fight record: one row of data/tarpu_fighter.json, the skills it reaches and their
// hit segments (owned here), and the running values the fight changes (hp, mp, ghost, AP, AV,
// pets, buff bonuses).
#include "battle/BattleRecords.h"
#include "battle/Skill.h"
#include "battle/SkillTag.h"
#include "services/GameReader.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>

class BlackColossus;

// The combo-chain cursor of BlackActor::readRelativeSkill.
extern int atkIdx;

class BlackActor {
public:
    static constexpr const char* kFighterFile = "data/tarpu_fighter.json";
    static constexpr const char* kSkillFile = "data/tarpu_skill.json";
    static constexpr const char* kSkillTagFile = "data/tarpu_skillTag.json";
    // A skill's tags are "<skill id>00" + 1..99: a larger skill id has no tag id in the int range,
    // so the skill chains leave it out.
    static constexpr int kMostSkillId = (2147483647 - 99) / 100;

    BlackActor() = default;
    virtual ~BlackActor() = default;
    // The skills and tags are held by unique_ptr, so a record cannot be copied; pass it by
    // reference or pointer.
    BlackActor(const BlackActor&) = delete;
    BlackActor& operator=(const BlackActor&) = delete;

    // Reads row id (for the arena opponent the stored robot's fighter row, then the robot's
    // values); 1 read, 0 missing.
    int readFile(int id, const std::string& file);
    // Returns 0 before any field is written when the row is missing, so the old values stay. AP,
    // AV and the buff bonuses are not taken from the row and keep their values in either case.
    int initData(int id, rapidjson::Document& document);
    static void initIdTable(rapidjson::Document& document);
    // The "csb_file" of row id, empty when missing.
    static void getActorRes(int id, const std::string& file, std::string& out);

    // Sets up from the ids already in the record: the holy sword and extra skills stay as they
    // are, which for the opponent means the robot's.
    void initPlayerData();
    // Does the same set-up with the holy sword and extra ids given by the caller; a null ids means
    // three empty slots. Both ways must follow readFile, which supplies the other skill ids.
    void initSkills(int holySwordSkillId, const int ids[3]);
    void initClsSelSkill(const BlackColossus& colossus);
    // Rebuilds the slots from the skill ids: 0 first attack, 1 to 4 skills A to D, 5 holy sword, 6
    // to 8 extra, 9 SP and 10 run attack. The pet counts restart from 0 here and go up by one for
    // each skill of type 4 read.
    void initSelSkill();
    void readRelativeSkill(int skillId);
    void initSelSkillTag();
    void readRelativeSkillTag(int skillId);
    // Needs both skills and tags loaded; without tags each reach comes out as 0.
    void calSkillDis();

    // Only stores the robot; readFile applies it, and only if setIsOpponent(true) came first.
    void initOppRobot(const __OPPONENT_ROBOT& robot) { m_robot = robot; }
    // Overwrites name, job, hp, attack, defence, crit, tenacity and the holy sword and extra skill
    // ids, so it has to run after initData; the other way round the row's values would win.
    void setupDataWithRobot();

    // Skill slot (0-10) -> skill id; 0 when the slot is empty.
    [[nodiscard]] int getSelSkill(int slot) const;
    // Changes the slot alone; the skill is not loaded, so getSkill may still give null for it.
    void setSelSkill(int slot, int skillId) { putSelSkill(slot, skillId); }
    [[nodiscard]] const std::map<int, int>& getSelSkills() const { return m_selSkills; }
    // nullptr when the record has no such skill or tag.
    [[nodiscard]] Skill* getSkill(int skillId) const;
    [[nodiscard]] SkillTag* getSkillTag(int tagId) const;
    [[nodiscard]] const std::map<int, std::unique_ptr<Skill>>& getSkills() const { return m_skills; }
    [[nodiscard]] const std::map<int, std::unique_ptr<SkillTag>>& getSkillTags() const { return m_skillTags; }

    static GameReader::IdTable idTable;

    // ---- virtual operations, in slot order ----
    [[nodiscard]] virtual int getActorID() const { return m_id; }
    [[nodiscard]] virtual std::string getName() const { return m_name; }
    [[nodiscard]] virtual std::string getResName() const { return m_resName; }
    [[nodiscard]] virtual float getScaleRate() const { return m_scaleRate; }
    [[nodiscard]] virtual float getMoveSpeed() const { return m_moveSpeed; }
    [[nodiscard]] virtual float getRushSpeed() const { return m_rushSpeed; }
    [[nodiscard]] virtual float getHp() const { return m_hp; }
    virtual void setHp(float v) { m_hp = v; }
    [[nodiscard]] virtual float getMaxHp() const { return m_maxHp; }
    virtual void setMaxHp(float v) { m_maxHp = v; }
    [[nodiscard]] virtual int getBarCount() const { return m_barCount; }
    [[nodiscard]] virtual float getMp() const { return m_mp; }
    virtual void setMp(float v) { m_mp = v; }
    [[nodiscard]] virtual float getMaxMp() const { return m_maxMp; }
    [[nodiscard]] virtual float getGhost() const { return m_ghost; }
    virtual void setGhost(float v) { m_ghost = v; }
    [[nodiscard]] virtual float getMaxGhost() const { return m_maxGhost; }
    virtual void setMaxGhost(float v) { m_maxGhost = v; }
    [[nodiscard]] virtual float getAttack() const { return m_attack; }
    virtual void setAttack(float v) { m_attack = v; }
    [[nodiscard]] virtual float getBuffAttack() const { return m_buffAttack; }
    virtual void setBuffAttack(float v) { m_buffAttack = v; }
    [[nodiscard]] virtual float getDefence() const { return m_defence; }
    virtual void setDefence(float v) { m_defence = v; }
    [[nodiscard]] virtual float getBuffDefence() const { return m_buffDefence; }
    virtual void setBuffDefence(float v) { m_buffDefence = v; }
    [[nodiscard]] virtual float getMaxAp() const { return m_maxAp; }
    [[nodiscard]] virtual float getAp() const { return m_ap; }
    virtual void setAp(float v) { m_ap = v; }
    [[nodiscard]] virtual float getMaxAV() const { return m_maxAv; }
    [[nodiscard]] virtual float getAV() const { return m_av; }
    virtual void setAV(float v) { m_av = v; }
    [[nodiscard]] virtual int getPetCount() const { return m_petCount; }
    virtual void setPetCount(int v) { m_petCount = v; }
    [[nodiscard]] virtual int getMaxPetCount() const { return m_maxPetCount; }
    virtual void setMaxPetCount(int v) { m_maxPetCount = v; }
    [[nodiscard]] virtual float getAtkAThreshold() const { return m_atkAThreshold; }
    [[nodiscard]] virtual float getHurtAThreshold() const { return m_hurtAThreshold; }
    [[nodiscard]] virtual float getWaitTime() const { return m_waitTime; }
    [[nodiscard]] virtual float getHitRatio() const { return m_hitRatio; }
    [[nodiscard]] virtual float getDodgeRatio() const { return m_dodgeRatio; }
    [[nodiscard]] virtual float getCritRatio() const { return m_critRatio; }
    virtual void setCritRatio(float v) { m_critRatio = v; }
    [[nodiscard]] virtual float getTenacity() const { return m_tenacity; }
    virtual void setTenacity(float v) { m_tenacity = v; }
    [[nodiscard]] virtual float getIceResist() const { return m_resist[0]; }
    [[nodiscard]] virtual float getFireResist() const { return m_resist[1]; }
    [[nodiscard]] virtual float getThunderResist() const { return m_resist[2]; }
    [[nodiscard]] virtual float getWindResist() const { return m_resist[3]; }
    [[nodiscard]] virtual float getLightResist() const { return m_resist[4]; }
    [[nodiscard]] virtual float getDarkResist() const { return m_resist[5]; }
    [[nodiscard]] virtual int getLevel() const { return m_level; }
    [[nodiscard]] virtual int getJob() const { return m_job; }
    [[nodiscard]] virtual std::string getStateMachineFile() const { return m_stateMachine; }
    [[nodiscard]] virtual float getDeHitDownVal() const { return m_deHitDown; }
    [[nodiscard]] virtual float getDe2AirRate() const { return m_de2AirRate; }
    [[nodiscard]] virtual float getDeDownRate() const { return m_deDownRate; }
    [[nodiscard]] virtual float getImmuBuffRate() const { return m_immuBuffRate; }
    [[nodiscard]] virtual int getAtkSkillID() const { return m_atkSkillId; }
    virtual void setAtkSkillID(int v) { m_atkSkillId = v; }
    [[nodiscard]] virtual int getAtk1SkillID() const { return m_atk1SkillId; }
    [[nodiscard]] virtual int getAtk2SkillID() const { return m_atk2SkillId; }
    [[nodiscard]] virtual int getAtk3SkillID() const { return m_atk3SkillId; }
    [[nodiscard]] virtual int getAtk4SkillID() const { return m_atk4SkillId; }
    [[nodiscard]] virtual int getSkillAID() const { return m_skillA; }
    virtual void setSkillAID(int v) { m_skillA = v; }
    [[nodiscard]] virtual int getSkillBID() const { return m_skillB; }
    virtual void setSkillBID(int v) { m_skillB = v; }
    [[nodiscard]] virtual int getSkillCID() const { return m_skillC; }
    virtual void setSkillCID(int v) { m_skillC = v; }
    [[nodiscard]] virtual int getSkillDID() const { return m_skillD; }
    virtual void setSkillDID(int v) { m_skillD = v; }
    [[nodiscard]] virtual int getRunAttack1ID() const { return m_runAtk1; }
    virtual void setRunAttack1ID(int v) { m_runAtk1 = v; }
    [[nodiscard]] virtual int getRunAttack2ID() const { return m_runAtk2; }
    virtual void setRunAttack2ID(int v) { m_runAtk2 = v; }
    [[nodiscard]] virtual int getRunAttackID() const { return m_runAtk; }
    virtual void setRunAttackID(int v) { m_runAtk = v; }
    [[nodiscard]] virtual int getSkillSPID() const { return m_skillSP; }
    virtual void setSkillSPID(int v) { m_skillSP = v; }
    [[nodiscard]] virtual float getMpRecover() const { return m_mpRecover; }
    [[nodiscard]] virtual int getColossusId() const { return m_colossusId; }
    [[nodiscard]] virtual int getGuardId() const { return m_guardId; }
    [[nodiscard]] virtual int getHolySwordSkillId() const { return m_holySwordSkillId; }
    [[nodiscard]] virtual __OPPONENT_ROBOT getRobot() const { return m_robot; }
    [[nodiscard]] virtual std::string getPlayerName() const { return m_playerName; }
    [[nodiscard]] virtual bool getIsOpponent() const { return m_isOpponent; }
    virtual void setIsOpponent(bool v) { m_isOpponent = v; }
    [[nodiscard]] virtual float getSafeDis() const { return m_safeDis; }
    [[nodiscard]] virtual bool getPlotProtect() const { return m_plotProtect; }
    virtual void setPlotProtect(bool v) { m_plotProtect = v; }

    // The three further skill ids (slots 6 to 8).
    [[nodiscard]] int getExtraSkillId(int i) const { return (i >= 0 && i < 3) ? m_extraSkillIds[i] : 0; }

private:
    // chain holds the ids met so far across both the link and charge branches. Coming to one again
    // ends that branch with a log line, so the recursion stops even on circular table data.
    void readRelativeSkillChain(int skillId, std::set<int>& chain);

    int m_id = 0;
    std::string m_name;
    std::string m_resName;
    float m_scaleRate = 0.f;
    float m_moveSpeed = 0.f;
    float m_rushSpeed = 0.f;
    float m_hp = 0.f;
    float m_maxHp = 0.f;
    int m_barCount = 0;
    float m_mp = 0.f;
    float m_maxMp = 0.f;
    float m_ghost = 0.f;
    float m_maxGhost = 0.f;
    float m_attack = 0.f;
    float m_buffAttack = 0.f;
    float m_defence = 0.f;
    float m_buffDefence = 0.f;
    float m_hitRatio = 0.f;
    float m_dodgeRatio = 0.f;
    float m_critRatio = 0.f;
    float m_tenacity = 0.f;
    // initData fills this by position from kResistKeys, and the getters read fixed positions from
    // ice at 0 to dark at 5, so the keys and the getters must keep the same order.
    float m_resist[6] = {0, 0, 0, 0, 0, 0};
    int m_level = 0;
    int m_job = 0;
    std::string m_stateMachine;
    float m_waitTime = 0.f;
    float m_deHitDown = 0.f;
    // The attack in use: starts as atk1, is cleared by initClsSelSkill and otherwise changes
    // through its setter.
    int m_atkSkillId = 0;
    int m_atk1SkillId = 0;
    // This and the two after it are first read from the row, then replaced by the ids the atk1
    // chain links to, where it has such links.
    int m_atk2SkillId = 0;
    int m_atk3SkillId = 0;
    int m_atk4SkillId = 0;
    int m_skillA = 0;
    int m_skillB = 0;
    int m_skillC = 0;
    int m_skillD = 0;
    int m_skillSP = 0;
    int m_runAtk1 = 0;
    int m_runAtk2 = 0;
    // Starts as m_runAtk1; the setters of the two run attack ids do not change it.
    int m_runAtk = 0;
    float m_de2AirRate = 0.f;
    float m_deDownRate = 0.f;
    float m_immuBuffRate = 0.f;
    float m_atkAThreshold = 0.f;
    float m_hurtAThreshold = 0.f;
    float m_maxAv = 0.f;
    float m_maxAp = 0.f;
    float m_mpRecover = 0.f;

    float m_ap = 0.f;
    float m_av = 0.f;
    int m_petCount = 0;
    int m_maxPetCount = 0;
    int m_colossusId = 0;
    int m_guardId = 0;
    int m_holySwordSkillId = 0;
    int m_extraSkillIds[3] = {0, 0, 0};
    // Taken from the skills' reaches, and 0 until calSkillDis has run.
    float m_safeDis = 0.f;
    bool m_isOpponent = false;
    bool m_plotProtect = false;
    std::string m_playerName;
    // Its job defaults to 0, so for an opponent with no robot stored and no fighter row readFile
    // returns 0.
    __OPPONENT_ROBOT m_robot;

    // Every write goes through here, so the flat copy of the low slots (read each frame) stays the same.
    void putSelSkill(int slot, int skillId) {
        m_selSkills[slot] = skillId;
        if (slot >= 0 && slot < kFlatSlots) m_selFlat[static_cast<std::size_t>(slot)] = skillId;
    }
    // The slots filled by initSelSkill go up to 10, so the array covers them with room to spare; a
    // slot outside it still works through the map.
    static constexpr int kFlatSlots = 16;

    std::map<int, int> m_selSkills;
    std::array<int, kFlatSlots> m_selFlat{};  // m_selSkills' values of slots 0-15, 0 when absent
    std::map<int, std::unique_ptr<Skill>> m_skills;
    // Ordered by tag id, which lets calSkillDis walk one skill's block, such as 100101 to 100199
    // for skill 1001, from a single lower_bound.
    std::map<int, std::unique_ptr<SkillTag>> m_skillTags;
};
