#pragma once
// The skill list of one colossus: key ("ID" / 1000) -> skill row.
#include "battle/ClsSkill.h"

#include <map>
#include <string>

class BlackColossus {
public:
    BlackColossus() = default;
    virtual ~BlackColossus() = default;

    // Every row of file whose "Colossus" is colossusId; a file that is not an array reads nothing.
    void readColossus(int colossusId, const std::string& file);
    [[nodiscard]] const std::map<int, ClsSkill>& getSkills() const { return m_skills; }

    // ---- virtual operations, in slot order (no reader fills these) ----
    [[nodiscard]] virtual int getColossusId() const { return 0; }
    [[nodiscard]] virtual int getSkillId() const { return 0; }
    [[nodiscard]] virtual float getRate() const { return 0.f; }
    [[nodiscard]] virtual int getColoSkillId() const { return 0; }
    [[nodiscard]] virtual std::string getIcon() const { return {}; }
    [[nodiscard]] virtual std::string getActionName() const { return {}; }
    [[nodiscard]] virtual std::string getDesc() const { return {}; }

private:
    std::map<int, ClsSkill> m_skills;
};
