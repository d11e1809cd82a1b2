#pragma once
// The proving ground: the player's pets fight a chain of stages, one enemy per stage, in
// alternating blows resolved here (no battle scene). A bout costs a proving ticket; a fallen pet
// is replaced by the next living one; a daily reset heals every pet and goes back to stage 1.
// Files: "prov_info.json" (an object: stage and enemy) and "prov_fighter.json" (an array of the
// entered pets); neither is written until its first change.
#include "services/Singleton.h"
#include "data/ModelBase.h"

#include <map>
#include <string>

// One row of "data/system_prov.json".
struct __PROVING_CONFIG {
    int id = 0;  // stage number from 1
    int hp = 0;  // the enemy's hit points
    int level = 0;
    std::string stage_icon;
    std::string pet_icon;
    int drop_gold = 0;
    int drop_stone = 0;
};

// One entered pet.
struct __PROVING_FIGHTER_DATA {
    int pet_id = 0;
    int pet_hp = 0;
    int pet_level = 0;  // 0 = not owned
    int max_hp = 0;
    int pet_attack = 0;
    int crit_rate = 0;     // percent chance of a critical blow
    int crit_percent = 0;  // extra damage of a critical blow, percent of the attack
};

// The stage state ("prov_info.json").
struct __PROVING_INFO {
    int proving_stage = 0;       // current stage id
    int max_reset_count = 0;     // resets allowed per day
    int reset_count = 0;         // resets left today
    int sweep_ticket_count = 0;  // proving tickets
    int pet_hp = 0;              // the enemy's hit points
    int pet_attack = 0;          // the enemy's attack
    int pet_max_hp = 0;          // the enemy's full hit points
    int attack_direct = 0;       // who strikes next: 0 the fighter, 1 the enemy
};

class Proving : public Singleton<Proving> {
public:
    Proving();
    virtual ~Proving() = default;
    Proving(const Proving&) = delete;
    Proving& operator=(const Proving&) = delete;

    [[nodiscard]] virtual __PROVING_INFO getProvData() const { return m_info; }
    [[nodiscard]] virtual std::string getCoreStr() const { return m_core.text(); }
    [[nodiscard]] virtual std::string getFighterStr() const { return m_fighters.text(); }

    void readProvConfigFile();

    int readCoreJson();
    int parseCoreJson();
    void save2EmptyCoreStr();  // the first enemy strikes with hp / 12; built in memory only
    void save2CoreJson() { m_core.write(); }
    void deleteCoreJson() { m_core.remove(); }

    int readFighterJson();
    int parseFighterJson();
    void save2EmptyFighterStr();  // one placeholder fighter; built in memory only
    void save2FighterJson() { m_fighters.write(); }
    void deleteFighterJson() { m_fighters.remove(); }

    // Daily: the resets left go back to the allowance. 0 done, 1 no data.
    int refreshProv();
    // Back to stage 1 with every owned pet healed. 0 done, 2 no reset left, 1 no data.
    int resetProv();
    // Tickets + n, never below 0.
    void addTicket(int n);
    // The daily allowance and the resets left moved by n, neither below 0.
    void addMaxResetCount(int n);

    // Enters or updates a pet with the figures of its level row, then picks the first owned
    // living pet as the current fighter. Nothing happens without a usable fighter file.
    void pushPet(int petId, int level, int maxHp, int critRate, int critPercent);
    // 0 a bout may start (one ticket spent), 3 no ticket, 2 no living fighter, 1 no data.
    int confirmFighter();
    // One blow, fighter and enemy in turn. 0 a blow was struck; 1 no data or no current fighter
    // (nothing written). The caller judges the bout from the two hit points.
    int fight();
    // After a beaten enemy: the next stage. 0 done or the enemy still lives, 2 the last stage is
    // beaten, 1 no data.
    int confirmStage();
    // Pet id of the current fighter; -1 when there is none or no usable fighter file.
    [[nodiscard]] int getFighterId() const;

    [[nodiscard]] const std::map<int, __PROVING_CONFIG>& getStageMap() const { return m_stageMap; }
    [[nodiscard]] const std::map<int, __PROVING_FIGHTER_DATA>& getFighterMap() const { return m_fighterMap; }
    [[nodiscard]] int getCurrentFighter() const { return m_currentFighter; }  // array position, -1 none

    static IdTable provConfigIdTable;

private:
    using Document = SaveFile::Document;

    void setupEnemy(Document& core, int stage);
    // The map entry of a fighter element (entered from the element when the map lacks it).
    __PROVING_FIGHTER_DATA& entryOf(const eng::json::JValue& element);
    // First position from `from` on whose pet is owned and alive; -1 when none.
    int findLivingFighter(const Document& fighters, int from);
    [[nodiscard]] int stageHp(int stage) const;

    std::map<int, __PROVING_CONFIG> m_stageMap;
    std::map<int, __PROVING_FIGHTER_DATA> m_fighterMap;
    __PROVING_INFO m_info;
    SaveFile m_core{"prov_info.json", SaveKind::Object};
    SaveFile m_fighters{"prov_fighter.json", SaveKind::Array};
    int m_currentFighter = -1;  // not saved
};
