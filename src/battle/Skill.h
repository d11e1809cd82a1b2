/*
 * Holds the values of a skill, the clock that tells whether it is cooling, and two values set from
 * outside the table. The getters return what readRow stored, so a row has to be read before they
 * mean anything. The clock moves only when updateClock is called, and its two setters act
 * independently of each other.
 */
#pragma once
// One row of data/tarpu_skill.json with its running cool-down. Copyable: a struck fighter keeps
// its own copy of the skill that hit it.
#include "services/GameReader.h"

#include <string>
#include <vector>

class Skill {
public:
    Skill() = default;
    virtual ~Skill() = default;
    // A copy takes the clock as it stands; from then on the two run separately.
    Skill(const Skill&) = default;
    Skill& operator=(const Skill&) = default;

    // Reads row id of file (building the id table first when it is empty); 1 read, 0 missing.
    int readFile(int id, const std::string& file);
    // Reads one row object.
    void readRow(const rapidjson::Value& row);

    // While cooling: cool time -= dt; at 0 or below it becomes -1 and the cooling ends.
    void updateClock(float dt);
    void startCool();

    // One table serves the whole class, so a lookup by one skill can use the index built for
    // another.
    static GameReader::IdTable idTable;

    // ---- virtual operations, in slot order ----
    [[nodiscard]] virtual std::string getName() const { return m_name; }
    [[nodiscard]] virtual int getSkillID() const { return m_id; }
    // Returns a reference into this skill: it must not outlive the object, and the next readRow
    // changes what it refers to.
    [[nodiscard]] virtual const std::string& getAction() const { return m_action; }
    [[nodiscard]] virtual float getCoolDownDur() const { return m_coolDownDur; }
    // A float, although the column is read as an integer.
    [[nodiscard]] virtual float getBaseSkillID() const { return m_baseSkillId; }
    [[nodiscard]] virtual float getLinkDur() const { return m_linkDur; }
    [[nodiscard]] virtual int getLinkID() const { return m_linkId; }
    // Replaces the value from the row until the next readRow.
    virtual void setLinkID(int id) { m_linkId = id; }
    [[nodiscard]] virtual int getBrokeID() const { return m_brokeId; }
    [[nodiscard]] virtual int getXuliId() const { return m_xuliId; }
    [[nodiscard]] virtual float getXuliDur() const { return m_xuliDur; }
    [[nodiscard]] virtual bool getCanBreak() const { return m_canBreak; }
    [[nodiscard]] virtual const std::vector<std::string>& getFrontEffectStr() const { return m_frontEffects; }
    [[nodiscard]] virtual const std::vector<std::string>& getBackEffectStr() const { return m_backEffects; }
    // Index n is the scale of front effect n; the back lists pair up in the same way.
    [[nodiscard]] virtual const std::vector<float>& getFrontScale() const { return m_frontScales; }
    [[nodiscard]] virtual const std::vector<float>& getBackScale() const { return m_backScales; }
    [[nodiscard]] virtual std::string geticonStr() const { return m_icon; }
    [[nodiscard]] virtual bool getEffectFollowY() const { return m_effectFollowY; }
    [[nodiscard]] virtual float getConsumeMP() const { return m_consumeMp; }
    [[nodiscard]] virtual float getConsumeHP() const { return m_consumeHp; }
    [[nodiscard]] virtual float getConsumeAP() const { return m_consumeAp; }
    [[nodiscard]] virtual float getConsumeGhost() const { return m_consumeGhost; }
    [[nodiscard]] virtual int getSkillType() const { return m_skillType; }
    [[nodiscard]] virtual bool getCooling() const { return m_cooling; }
    // Leaves the cool time alone. Setting true with a time of 0 lasts only until the next
    // updateClock with a dt of 0 or more.
    virtual void setCooling(bool v) { m_cooling = v; }
    [[nodiscard]] virtual float getCoolTime() const { return m_coolTime; }
    // Does not start the clock: updateClock ignores the time while the cooling flag is false.
    virtual void setCoolTime(float v) { m_coolTime = v; }
    [[nodiscard]] virtual float getValidDis() const { return m_validDis; }
    virtual void setValidDis(float v) { m_validDis = v; }
    [[nodiscard]] virtual bool getHasBullet() const { return m_hasBullet; }
    virtual void setHasBullet(bool v) { m_hasBullet = v; }

private:
    int m_id = 0;
    std::string m_name;
    std::string m_action;
    // The full duration, in the same unit as the dt given to updateClock.
    float m_coolDownDur = 0.f;
    float m_baseSkillId = 0.f;
    float m_linkDur = 0.f;
    int m_linkId = 0;
    int m_brokeId = 0;
    int m_xuliId = 0;
    float m_xuliDur = 0.f;
    // Empty until a row is read, then three entries, like the three lists after it.
    std::vector<std::string> m_frontEffects;
    std::vector<float> m_frontScales;
    std::vector<std::string> m_backEffects;
    std::vector<float> m_backScales;
    // False before any row is read, though a row with 0 in its column turns it true.
    bool m_canBreak = false;
    std::string m_icon;
    bool m_effectFollowY = false;
    float m_consumeHp = 0.f;
    float m_consumeMp = 0.f;
    float m_consumeAp = 0.f;
    float m_consumeGhost = 0.f;
    int m_skillType = 0;

    bool m_cooling = false;
    // Time left: 0 before the first use, the full duration at the start, -1 once a cool-down has
    // run out.
    float m_coolTime = 0.f;
    // This and the bullet flag are not filled by readRow, so they keep their values when a row is
    // read again.
    float m_validDis = 0.f;
    bool m_hasBullet = false;
};
