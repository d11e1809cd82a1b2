#pragma once
// One running buff: a row of data/tarpu_buff.json on a node under the fighter's BuffManager.
// Its apply handler runs at the start and again every interval; its remove handler runs when
// the duration ends (or when something ends it early). The timers are the node's own schedules,
// so "PAUSE_FIGHT" freezes them.
#include "services/GameReader.h"
#include "battle/FightPause.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>

class Buff;
using BuffHandler = std::function<void(Buff*)>;

class Buff : public eng::Node {
public:
    static Buff* create();
    void onEnter() override;
    void onExit() override;

    // Reads the row at position rowIndex of document; 1 read, 0 missing.
    int initData(int rowIndex, const rapidjson::Value& document);
    void initHandle(BuffHandler apply, BuffHandler remove);
    void beginActive();
    void onActive(float dt);
    void onRemove(float dt);

    void pauseFight();
    void resumeFight();

    // ---- virtual operations, in slot order ----
    [[nodiscard]] virtual std::string getDescript() const { return m_descript; }
    [[nodiscard]] virtual std::string getIconStr() const { return m_icon; }
    [[nodiscard]] virtual std::string getEffectStr() const { return m_res; }
    [[nodiscard]] virtual int getBuffId() const { return m_id; }
    [[nodiscard]] virtual bool getDeBuff() const { return m_debuff; }
    [[nodiscard]] virtual float getInterval() const { return m_interval; }
    [[nodiscard]] virtual float getDuration() const { return m_duration; }
    [[nodiscard]] virtual int getType() const { return m_type; }
    [[nodiscard]] virtual int getValueType() const { return m_valueType; }
    [[nodiscard]] virtual float getValue() const { return m_value; }
    [[nodiscard]] virtual int getTargetType() const { return m_target; }
    [[nodiscard]] virtual bool getValid() const { return m_valid; }

protected:
    Buff() = default;

private:
    int m_id = 0;
    std::string m_descript;
    std::string m_icon;
    std::string m_res;
    int m_type = 0;
    bool m_debuff = false;
    float m_interval = 0.f;
    float m_duration = 0.f;
    int m_valueType = 0;
    float m_value = 0.f;
    int m_target = 0;
    bool m_valid = false;
    BuffHandler m_apply;
    BuffHandler m_remove;
    FightPauseListeners m_pauseListeners;
};
