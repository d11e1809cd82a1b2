#pragma once
// The player's record: job, name, level and experience, the five fighting stats, VIP level and
// experience, the three currencies; which hall features are unlocked and which jobs are open and
// active; the fighting force. Files: "account.json" (object), "unlock.json" and "job.json"
// (arrays, element i - 1 holds id i).
#include "services/Singleton.h"
#include "data/ModelBase.h"

#include <map>
#include <string>

struct __ACCOUNT_DATA {
    int curr_job = 0;   // current job id
    std::string name;   // hero name
    int level = 0;      // player level
    int exp = 0;        // cumulative experience, never reduced by a level-up
    int hp = 0;         // hit points, all bonuses included
    int attack = 0;     // never below 1
    int defence = 0;
    int crit = 0;
    int de_crit = 0;
    int vip_level = 0;
    int vip_exp = 0;
    int gold = 0;
    int diamond = 0;
    int fame = 0;
};

struct __JOB_CONFIG {
    int id = 0;             // job id
    std::string name;       // display name
    std::string head_icon;  // portrait
    std::string armature;   // armature name
    std::string pvp_img;    // arena image
    int lock = 0;           // initial state: 1 locked
    int active = 0;         // initial state: 1 active
    int fighter_id = 0;     // the hero's fighter row
    int opponent_id = 0;    // the fighter row of an arena opponent of this job
    std::string descript;   // description
};

struct __UPLEVEL_CONFIG {
    int id = 0;         // the level
    int exp_thres = 0;  // cumulative experience at which this level is left
    int hp = 0;         // added on arriving at this level
    int attack = 0;
    int defence = 0;
    int crit = 0;
    int de_crit = 0;
};

struct __UNLOCK_CONFIG {
    int id = 0;         // hall feature id
    int stage_id = 0;   // stage whose win opens it
    int lock_type = 0;  // how the feature is unlocked
    std::string icon;   // icon shown while locked
};

struct __UNLOCK_DATA {
    int unlock_id = 0;  // feature id
    int lock = 0;       // 1 locked, 2 opened by a won stage, 0 unlocked by the story
};

struct __JOB_DATA {
    int job_id = 0;
    int lock = 0;    // 1 locked
    int active = 0;  // 1 activated (bought)
};

class Account final : public Singleton<Account> {
public:
    Account();

    // Stamina shown by the account: memory only, 100 at construction, never saved here.
    virtual int getAccountVIT() const { return m_vit; }
    virtual void setAccountVIT(int v) { m_vit = v; }
    virtual int getAccountMAXVIT() const { return m_maxVit; }
    virtual void setAccountMAXVIT(int v) { m_maxVit = v; }
    virtual std::string getUnlockStr() const { return m_unlock.text(); }
    virtual __ACCOUNT_DATA getData() const { return m_data; }
    virtual std::string getCoreStr() const { return m_core.text(); }
    virtual std::string getJobStr() const { return m_job.text(); }

    // Tables: "data/system_unlock.json", "data/system_job.json", "data/system_level.json".
    void readUnlockConfigFile();
    void readJobConfigFile();
    void readUplevelConfigFile();

    // "account.json": read returns 1 when the file was read and parsed; the defaults are written
    // at once. parseJson needs an object.
    int readJson();
    int parseJson();
    void save2EmptyCoreStr();
    void save2Json() { m_core.write(); }
    void deleteJson() { m_core.remove(); }

    // "unlock.json" and "job.json": arrays; defaults built in memory, written with the first change.
    int readUnlockJson();
    int parseUnlockJson();
    void save2EmptyUnlockStr();
    void save2UnlockJson() { m_unlock.write(); }
    void deleteUnlockJson() { m_unlock.remove(); }
    int readJobJson();
    int parseJobJson();
    void save2EmptyJobStr();
    void save2JobJson() { m_job.write(); }
    void deleteJobJson() { m_job.remove(); }

    // Changes of "account.json"; each rewrites the file, none has a result. Lowered amounts stop
    // at 0 (attack at 1). Nothing changes when the saved text is missing or damaged.
    void changeGold(int delta);
    void changeDiamond(int delta);
    void changeFame(int delta);
    void changeHp(int delta);
    void changeAttack(int delta);
    void changeDefence(int delta);
    void changeCrit(int delta);
    void changeDeCrit(int delta);
    void changeName(const std::string& name);
    // exp = max(0, exp + n), written, then the level-up walk.
    void addExp(int n);
    // Level-up walk: several levels at once while exp reaches the current level's threshold,
    // up to the number of level rows.
    void uplevel();
    void clearVipExp();
    void addVipExp(int n);
    void upVipLevel(int n);

    // Changes of "unlock.json" / "job.json": an id without a state entry changes nothing.
    void unlock(int unlockId);
    void openLock(int unlockId);
    void unlockJob(int jobId);
    void activeJob(int jobId);

    // 0 done, 1 no data, 2 no job state for the id, 3 locked, 4 not active (checked in that order).
    int changeJob(int jobId);

    [[nodiscard]] int getForce() const;
    [[nodiscard]] static int calForce(int hp, int attack, int defence, int crit, int de_crit);

    // Read directly by the hall rules and the battle logic.
    std::map<int, __UNLOCK_CONFIG> unlockConfigMap;
    std::map<int, __UPLEVEL_CONFIG> uplevelConfigMap;
    std::map<int, __JOB_CONFIG> jobConfigMap;
    std::map<int, __UNLOCK_DATA> unlockDataMap;
    std::map<int, __JOB_DATA> jobDataMap;

    static inline IdTable unlockConfigIdTable;
    static inline IdTable uplevelConfigIdTable;
    static inline IdTable jobConfigIdTable;

private:
    // One clamped change of an integer member of "account.json".
    void changeValue(const char* key, int __ACCOUNT_DATA::*field, int delta, int floor);
    // Sets key of element id - 1 of an array file and *memory (the state entry; nullptr when the
    // id has none, which changes nothing). An element that is missing or holds another id
    // (idKey) is refused rather than touched.
    void setArrayFlag(SaveFile& file, const char* idKey, int id, const char* key, int value, int* memory);

    __ACCOUNT_DATA m_data;
    int m_vit = 100;
    int m_maxVit = 100;
    SaveFile m_core{"account.json", SaveKind::Object};
    SaveFile m_unlock{"unlock.json", SaveKind::Array};
    SaveFile m_job{"job.json", SaveKind::Array};
};
