/*
 * Holds the combat values of one hit segment as plain members that are filled together from a
 * table row and then read through getters. The virtual getters let a subclass answer with other
 * values, while the tag id, buff list and linked skills are read directly from this object. An
 * object that has read no row answers with zeros and empty strings and lists.
 */
#pragma once
// One hit segment of a skill: a row of data/tarpu_skillTag.json, id = skill id x 100 + n.
// Copyable: a struck fighter keeps its own copy of the segment that hit it.
#include "services/GameReader.h"
#include "engine/base/Geometry.h"

#include <map>
#include <string>
#include <vector>

class SkillTag {
public:
    // Leaves a tag with id 0 and no buffs; readFile or readRow gives it content, and either may be
    // called again to reuse the object.
    SkillTag() = default;
    // Virtual so that an object of a subclass can be deleted through a SkillTag pointer.
    virtual ~SkillTag() = default;
    // The members are values, so the copy has its own strings, buff map and skill list and does
    // not change when the source reads another row. With the copy operations declared there is no
    // implicit move: std::move on a tag copies too.
    SkillTag(const SkillTag&) = default;
    SkillTag& operator=(const SkillTag&) = default;

    // Reads row id of file (building the id table first when it is empty); 1 read, 0 missing.
    int readFile(int id, const std::string& file);
    // Takes a row already found, without touching idTable. The buffs, linked skills and box are
    // cleared first, so nothing of an earlier row stays in them.
    void readRow(const rapidjson::Value& row);

    // "(x,y,w,h,thickness)" with exactly four commas: sets rect, returns the thickness; any other
    // text returns 0 and leaves rect as it was.
    static float DealWithRectString(const std::string& text, eng::Rect& rect);

    // One index for the whole class: readFile passes this same table whatever file name it is
    // given.
    static GameReader::IdTable idTable;

    // By the numbering above, 120302 is segment 2 of skill 1203: divide by 100 for the skill, take
    // the remainder for the segment.
    [[nodiscard]] int getTagID() const { return m_id; }
    // Buff id -> rate in percent, ascending id.
    [[nodiscard]] const std::map<int, int>& getBuffList() const { return m_buffs; }
    // Table order, repeats included, without zeros. The reference is to the member itself, so the
    // next readRow changes what it shows.
    [[nodiscard]] const std::vector<int>& getColSkills() const { return m_colSkills; }

    // ---- virtual operations, in slot order ----
    [[nodiscard]] virtual float getAttack() const { return m_attack; }
    [[nodiscard]] virtual int getHitCount() const { return m_hitCount; }
    [[nodiscard]] virtual float getAtkStiffDur() const { return m_atkStiff; }
    [[nodiscard]] virtual float getHitStiffDur() const { return m_hurtStiff; }
    [[nodiscard]] virtual int getChatterLoop() const { return m_chatterLoop; }
    [[nodiscard]] virtual float getChatterRange() const { return m_chatterRange; }
    [[nodiscard]] virtual float getHitBackSpeed() const { return m_hitBackSpeed; }
    [[nodiscard]] virtual float getAirAtkStiffDur() const { return m_airAtkStiff; }
    [[nodiscard]] virtual float getAirHitStiffDur() const { return m_airHurtStiff; }
    [[nodiscard]] virtual int getAirChatterLoop() const { return m_airChatterLoop; }
    [[nodiscard]] virtual float getAirHitBackSpeed() const { return m_airHitBackSpeed; }
    [[nodiscard]] virtual float getAirAtkUpVal() const { return m_airAtkUpVal; }
    [[nodiscard]] virtual float getFloatRate() const { return m_floatRate; }
    [[nodiscard]] virtual float getBoundUpRate() const { return m_boundUpRate; }
    [[nodiscard]] virtual float getHitDownVal() const { return m_hitDownVal; }
    [[nodiscard]] virtual float gethitFlyRate() const { return m_hitFlyRate; }
    // Like the sound getters below, this returns a new string on each call; keep the result when
    // it is needed more than once.
    [[nodiscard]] virtual std::string getHitEffect() const { return m_hitEffect; }
    [[nodiscard]] virtual float getFullScreenRange() const { return m_fullScreenRange; }
    [[nodiscard]] virtual std::string getSkillSoundRes() const { return m_sound; }
    [[nodiscard]] virtual std::string getHumanSoundRes() const { return m_humanSound; }
    [[nodiscard]] virtual std::string getHitSoundRes() const { return m_hitSound; }
    [[nodiscard]] virtual int getBulletID() const { return m_bulletId; }
    // The six resist getters read fixed positions of m_resist: ice 0, fire 1, thunder 2, wind 3,
    // light 4, dark 5. readRow fills the positions in the order of kResistKeys, so the two orders
    // have to agree.
    [[nodiscard]] virtual float getIceResist() const { return m_resist[0]; }
    [[nodiscard]] virtual float getFireResist() const { return m_resist[1]; }
    [[nodiscard]] virtual float getThunderResist() const { return m_resist[2]; }
    [[nodiscard]] virtual float getWindResist() const { return m_resist[3]; }
    [[nodiscard]] virtual float getLightResist() const { return m_resist[4]; }
    [[nodiscard]] virtual float getDarkResist() const { return m_resist[5]; }
    [[nodiscard]] virtual eng::Rect getAttackRect() const { return m_rect; }
    // Comes from the same text as getAttackRect. Malformed text gives thickness 0 together with a
    // default-constructed rect.
    [[nodiscard]] virtual float getAtkAreaThick() const { return m_thick; }
    [[nodiscard]] virtual float getAtkMove() const { return m_atkMove; }
    [[nodiscard]] virtual int getBuff1Id() const { return m_buff1Id; }
    [[nodiscard]] virtual int getBuff1Rate() const { return m_buff1Rate; }
    [[nodiscard]] virtual int getBuff2Id() const { return m_buff2Id; }
    [[nodiscard]] virtual int getBuff2Rate() const { return m_buff2Rate; }

private:
    int m_id = 0;
    float m_attack = 0.f;
    int m_hitCount = 0;
    float m_atkStiff = 0.f;
    float m_hurtStiff = 0.f;
    int m_chatterLoop = 0;
    float m_chatterRange = 0.f;
    float m_hitBackSpeed = 0.f;
    float m_airAtkStiff = 0.f;
    float m_airHurtStiff = 0.f;
    int m_airChatterLoop = 0;
    float m_airHitBackSpeed = 0.f;
    float m_airAtkUpVal = 0.f;
    float m_floatRate = 0.f;
    float m_boundUpRate = 0.f;
    float m_hitDownVal = 0.f;
    float m_hitFlyRate = 0.f;
    // Kept as a float, though readRow takes the column as an integer.
    float m_fullScreenRange = 0.f;
    std::string m_hitEffect;
    std::string m_sound;
    std::string m_humanSound;
    std::string m_hitSound;
    int m_bulletId = 0;
    float m_resist[6] = {0, 0, 0, 0, 0, 0};
    float m_atkMove = 0.f;
    eng::Rect m_rect;
    float m_thick = 0.f;
    // Keyed by buff id, so an id can appear once; id 0 is not stored by readRow.
    std::map<int, int> m_buffs;
    std::vector<int> m_colSkills;
    int m_buff1Id = 0;
    int m_buff1Rate = 0;
    int m_buff2Id = 0;
    int m_buff2Rate = 0;
};
