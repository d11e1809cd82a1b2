/*
 * Holds the values of one colossus skill, filled by readFile and read through getters; before that
 * the numbers are zero and the texts empty.
 */
#pragma once
// One colossus skill row of data/tarpu_ClsSkill.json.
#include "engine/io/Json.h"

#include <string>

class ClsSkill {
public:
    ClsSkill() = default;
    virtual ~ClsSkill() = default;
    ClsSkill(const ClsSkill&) = default;
    ClsSkill& operator=(const ClsSkill&) = default;

    void readFile(const rapidjson::Value& row);

    // ---- virtual operations, in slot order ----
    [[nodiscard]] virtual int getColossusId() const { return 0; }  // the row's "Colossus" is not kept
    [[nodiscard]] virtual int getSkillId() const { return m_skillId; }
    // Colossus compares this with a roll of 0 to 99, which passes at or below it.
    [[nodiscard]] virtual float getRate() const { return m_rate; }
    // The row's own id; getSkillId instead names the skill that Colossus puts in its slot 1.
    [[nodiscard]] virtual int getColoSkillId() const { return m_id; }
    [[nodiscard]] virtual std::string getIcon() const { return m_icon; }
    [[nodiscard]] virtual std::string getActionName() const { return m_action; }
    [[nodiscard]] virtual std::string getDesc() const { return m_desc; }

private:
    int m_id = 0;
    float m_rate = 0.f;
    int m_skillId = 0;
    std::string m_icon;
    std::string m_action;
    std::string m_desc;
};
