/*
 * Runs one buff from its table row to its end. initData fills the fields and initHandle stores the
 * two handlers; both have to come before beginActive, which reads them and starts the timers. The
 * interval timer goes through onActive to the apply handler, the duration timer through onRemove
 * to the remove handler.
 */
#include "battle/Buff.h"

#include "battle/TableRow.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/Json.h"

#include <new>

namespace {
constexpr const char* kTable = "data/tarpu_buff.json";  // named in the out-of-range lines
const char* const kActiveKey = "buff_active";
const char* const kRemoveKey = "buff_remove";
} // namespace

Buff* Buff::create() {
    auto* b = new (std::nothrow) Buff();
    return eng::finishCreate(b, b && b->init());
}

void Buff::onEnter() {
    eng::Node::onEnter();
    m_pauseListeners.listen([this] { pauseFight(); }, [this] { resumeFight(); });
}

void Buff::onExit() {
    m_pauseListeners.remove();
    eng::Node::onExit();
}

void Buff::pauseFight() { pause(); }
void Buff::resumeFight() { resume(); }

int Buff::initData(int rowIndex, const rapidjson::Value& document) {
    if (!document.IsArray() || rowIndex < 0 || rowIndex >= static_cast<int>(document.Size())) return 0;
    const rapidjson::Value& row = document[static_cast<rapidjson::SizeType>(rowIndex)];
    if (!row.IsObject()) return 0;
    const TableValues v(row, kTable);
    m_id = eng::json::getInt(row, "ID");
    m_descript = eng::json::getString(row, "descript");
    m_icon = eng::json::getString(row, "icon");
    m_res = eng::json::getString(row, "res");
    m_type = v.getInt("type");
    m_debuff = v.getInt("debuff") == 1;
    m_interval = v.getFloat("interval");
    m_duration = v.getFloat("duration");
    m_valueType = v.getInt("valueType");
    m_value = v.getFloat("value");
    m_target = v.getInt("target");
    return 1;
}

void Buff::initHandle(BuffHandler apply, BuffHandler remove) {
    m_apply = std::move(apply);
    m_remove = std::move(remove);
}

void Buff::beginActive() {
    m_valid = true;
    if (m_apply) m_apply(this);
    // With interval 2 and duration 5 the apply handler runs at 0 and at about 2 and 4, and the
    // buff ends at about 5. A duration of 0 sets no end, so the buff runs until something calls
    // onRemove or takes it off.
    if (m_interval > 0.f) schedule([this](float dt) { onActive(dt); }, m_interval, kActiveKey);
    if (m_duration > 0.f) scheduleOnce([this](float dt) { onRemove(dt); }, m_duration, kRemoveKey);
}

void Buff::onActive(float dt) {
    (void)dt;
    if (m_apply) m_apply(this);
}

void Buff::onRemove(float dt) {
    (void)dt;
    // Both timers stop first, so a buff ended early is not ended again by its duration timer.
    unschedule(kActiveKey);
    unschedule(kRemoveKey);
    // Keep ourselves alive while the handler takes us off the manager.
    eng::RefPtr<Buff> self(this);
    // Called through a copy, so the function stays whole even if the handler changes m_remove.
    BuffHandler remove = m_remove;
    if (remove) remove(this);
    m_valid = false;
}
