#pragma once
// The abyss: ten stages opened one after another, each fought at most three times a day, with a
// daily allowance of resets that restore one fight. File "abyss_info.json" (an object), first
// written by the first change.
#include "services/Singleton.h"
#include "data/ModelBase.h"

#include <map>
#include <string>

// One row of "data/system_abyss.json".
struct __ABYSS_CONFIG {
    int id = 0;                  // abyss stage 1..10
    std::string animation;       // armature name of the stage's boss
    int pet_fragment_id = 0;     // pet whose fragments a win grants
    int pet_fragment_count = 0;  // fragments per win
    int stage_id = 0;            // battle stage fought, from stage set 100
};

// The saved state; index i - 1 belongs to abyss stage i.
struct __ABYSS_INFO {
    int open_stage_count = 0;  // stages open, 1..10
    int max_reset_count = 0;   // resets granted each day
    int reset_count[10] = {};  // resets left today
    int fight_count[10] = {};  // fights left today
};

class Abyss final : public Singleton<Abyss> {
public:
    static constexpr int kStageCount = 10;

    Abyss();

    virtual __ABYSS_INFO getAbyssData() const { return m_info; }
    virtual std::string getCoreStr() const { return m_core.text(); }

    // "data/system_abyss.json"; the stage rows of set 100 are read by the chapter model.
    void readAbyssConfigFile();

    // "abyss_info.json": readJson returns 1 when the file was read and parsed. The defaults are
    // built in memory only.
    int readJson();
    int parseJson();
    void save2EmptyCoreStr();
    void save2Json() { m_core.write(); }
    void deleteJson() { m_core.remove(); }

    // 0 the stage may be fought, 2 not open (or above 10), 3 no fight left (or below 1),
    // 1 no data. Writes nothing.
    int checkStart(int stage);
    // The same checks; on 0 one fight is spent and the file rewritten.
    int start(int stage);
    // Winning the highest open stage opens the next one; any other win changes nothing.
    void win(int stage);
    // 0 one fight restored (one, not three) for one reset, 2 no reset left or no such stage,
    // 1 no data. Diamonds are the caller's business.
    int resetAbyss(int stage);
    // Daily: every stage gets max_reset_count resets and three fights. 0 done, 1 no data.
    int refreshAbyss();
    // The VIP allowance moved by delta: max_reset_count stays >= 0 and every stage's resets move
    // with it, within 0 and the new maximum.
    void addMaxResetCount(int delta);

    std::map<int, __ABYSS_CONFIG> abyssConfigMap;

    static inline IdTable abyssConfigIdTable;

private:
    // Refusal code of a start of stage in doc; fills the record with what it read.
    int checkRule(const SaveFile::Document& doc, int stage);

    __ABYSS_INFO m_info;
    SaveFile m_core{"abyss_info.json", SaveKind::Object};
};
