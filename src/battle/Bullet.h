#pragma once
// A projectile: it flies straight to a distance or off the map, bursts in place, or falls from
// the top of the screen. While it bursts or lands its armature's frame events open and close its
// attack window and choose the segment its hit uses; the hurt paths read the values it carries.
#include "battle/Actor.h"
#include "battle/BattleRecords.h"
#include "battle/SkillTag.h"
#include "services/GameReader.h"
#include "engine/event/Event.h"
#include "engine/event/EventListener.h"

#include <map>
#include <memory>
#include <string>

struct __CREATE_BULLET;

enum BULLET_STATE { BULLET_FLY = 0, BULLET_BOOM = 1, BULLET_LAND = 2 };

class Bullet : public Actor {
public:
    static Bullet* create();
    bool init() override;

    void setupData(const __CREATE_BULLET& event);
    // Every segment row of the skill, kept under its id.
    void fillSkillTags(int skillId);
    // 1 when the state's movement plays (or the flight starts), 0 when it is missing.
    int changeState(int state);
    void Logic(float dt);
    [[nodiscard]] bool isCollide(const eng::Rect& body);
    // False when isCollide is false for any body (and changes nothing): a burst without a live
    // segment, or a flight that has no segment or is not a straight shot.
    [[nodiscard]] bool canCollide() const {
        if (m_state == BULLET_BOOM || m_state == BULLET_LAND) return m_atking && m_tag;
        return m_spurFly && m_type == 1;
    }
    void onFrameEvent(eng::Bone* bone, const std::string& text, int originFrame, int currentFrame);

    [[nodiscard]] virtual int getState() const { return m_state; }
    [[nodiscard]] virtual float getSpeed() const { return m_speed; }
    [[nodiscard]] virtual int getBulletType() const { return m_type; }
    virtual void setBulletType(int v) { m_type = v; }
    [[nodiscard]] virtual float getWidth() const { return m_width; }
    [[nodiscard]] virtual float getHeight() const { return m_height; }
    [[nodiscard]] virtual bool getThrough() const { return m_through; }
    [[nodiscard]] virtual bool getCalAngel() const { return m_calAngel; }
    [[nodiscard]] virtual float getDistPosX() const { return m_targetX; }
    [[nodiscard]] virtual int getOwnerType() const { return m_ownerType; }  // 1 the hero's
    void setOwnerType(int v) { m_ownerType = v; }
    [[nodiscard]] virtual bool getSpurFly() const { return m_spurFly; }
    [[nodiscard]] virtual float getBaseAttack() const { return m_baseAttack; }
    void setBaseAttack(float v) { m_baseAttack = v; }
    [[nodiscard]] virtual float getBaseCritRatio() const { return static_cast<float>(m_baseCrit); }
    [[nodiscard]] virtual int getBaseCrit() const { return m_baseCrit; }
    void setBaseCrit(int v) { m_baseCrit = v; }
    [[nodiscard]] virtual float getDistY() const { return m_targetY; }
    [[nodiscard]] virtual int getComboFactor() const { return m_comboFactor; }
    void setComboFactor(int v) { m_comboFactor = v; }
    [[nodiscard]] virtual bool getAlive() const { return m_alive; }
    virtual void setAlive(bool v) { m_alive = v; }
    [[nodiscard]] virtual int getSkillId() const { return m_skillId; }
    [[nodiscard]] virtual int getAttackTag() const { return m_attackTag; }
    void setAttackTag(int v) { m_attackTag = v; }
    [[nodiscard]] virtual bool getAtking() const { return m_atking; }
    [[nodiscard]] virtual bool getAttackHead() const { return m_attackHead; }
    [[nodiscard]] virtual bool getAttackWaist() const { return m_attackWaist; }
    [[nodiscard]] virtual bool getHit2Air() const { return m_hit2Air; }
    void setHit2Air(bool v) { m_hit2Air = v; }
    [[nodiscard]] virtual bool getHit2Ground() const { return m_hit2Ground; }
    void setHit2Ground(bool v) { m_hit2Ground = v; }
    [[nodiscard]] virtual bool getHit2Wall() const { return m_hit2Wall; }
    void setHit2Wall(bool v) { m_hit2Wall = v; }
    // The segment in force; the bullet owns its copy.
    [[nodiscard]] virtual const SkillTag* getCurrSkillTag() const { return m_tag.get(); }
    void setCurrSkillTag(const SkillTag* tag) { m_tag = tag ? std::make_unique<SkillTag>(*tag) : nullptr; }
    [[nodiscard]] float getScaleRate() const override { return m_scaleRate; }
    [[nodiscard]] bool getFlipX() const override { return m_flipX; }
    [[nodiscard]] const std::map<int, std::unique_ptr<SkillTag>>& getSkillTags() const { return m_tags; }

protected:
    Bullet() = default;

private:
    [[nodiscard]] static bool outsideMap(float x);
    [[nodiscard]] bool playIfPresent(const char* movement);
    [[nodiscard]] bool movementComplete() const;

    std::map<int, std::unique_ptr<SkillTag>> m_tags;
    int m_state = BULLET_FLY;
    float m_speed = 0.f;
    int m_type = 0;
    float m_width = 0.f;
    float m_height = 0.f;
    bool m_through = false;
    bool m_calAngel = false;
    float m_targetX = 0.f;
    int m_ownerType = 0;
    bool m_spurFly = false;
    float m_baseAttack = 0.f;
    int m_baseCrit = 0;
    float m_targetY = 120.f;
    int m_comboFactor = 0;
    bool m_alive = true;
    int m_skillId = 0;
    int m_attackTag = -1;
    bool m_atking = false;
    bool m_attackHead = false;
    bool m_attackWaist = false;
    bool m_hit2Air = false;
    bool m_hit2Ground = false;
    bool m_hit2Wall = false;
    std::unique_ptr<SkillTag> m_tag;
};

// Turns volleys ("CREATE_GUN") into single shots over the fighting frames ("CREATE_BULLET").
class BulletManager : public eng::Node {
public:
    static constexpr const char* kBulletFile = "data/tarpu_bullet.json";

    static BulletManager* create();
    ~BulletManager() override;
    void onEnter() override;

    static int readFile(int bulletId, const std::string& file, __CREATE_BULLET_CMD& cmd);
    static int initData(int bulletId, rapidjson::Document* doc, __CREATE_BULLET_CMD& cmd);
    void createBullets(eng::EventCustom* event);
    void fire(__CREATE_BULLET_CMD& cmd);
    void loose(const __CREATE_BULLET_CMD& cmd, bool reverse);
    void update(float dt) override;

    [[nodiscard]] const std::vector<__CREATE_BULLET_CMD>& getVolleys() const { return m_volleys; }

    static GameReader::IdTable idTable;

protected:
    BulletManager();

private:
    std::vector<__CREATE_BULLET_CMD> m_volleys;
    eng::ListenerId m_gunListener;
};
