/*
 * Keeps at most one running buff per id and refuses debuffs whose type has an immunity counter
 * above 0. addBuff checks the id and the immunity, then goes to addNew, or to replaceBuff when the
 * id is already running. addNew reads the row, ends the debuffs a new immunity covers, registers
 * the buff and starts it. The id tables are static and shared by the managers, while the buffs and
 * counters belong to one manager.
 */
#include "battle/BuffManager.h"

#include "battle/TableRow.h"
#include "engine/io/Json.h"

#include <new>
#include <vector>

GameReader::IdTable BuffManager::idTable;
std::map<int, int> BuffManager::typeTable;
std::map<int, int> BuffManager::targetTable;
std::map<int, bool> BuffManager::deBuffTable;

namespace {
rapidjson::Document* buffDocument() { return GameReader::getDocInstance(BuffManager::kBuffFile); }

// Types 28 and 29 are the ones that grant immunity in addNew, so they get no counter here; 37 of
// the 39 types remain.
bool immunityCovers(int t) { return t >= 1 && t <= 39 && t != 28 && t != 29; }
} // namespace

BuffManager* BuffManager::create() {
    auto* m = new (std::nothrow) BuffManager();
    return eng::finishCreate(m, m && m->init());
}

bool BuffManager::init() {
    m_buffs.clear();
    initIdTable();
    return true;
}

void BuffManager::initIdTable() {
    // The tables are filled once for all managers. When the file can't be read idTable stays
    // empty, so the next call tries again.
    if (!idTable.empty()) return;
    rapidjson::Document* doc = buffDocument();
    if (!doc || !doc->IsArray()) return;
    GameReader::initIdTable(*doc, "ID", idTable);
    for (const auto& row : doc->GetArray()) {
        if (!row.IsObject()) continue;
        const int id = eng::json::getInt(row, "ID");
        typeTable[id] = eng::json::getInt(row, "type");
        targetTable[id] = eng::json::getInt(row, "target");
        deBuffTable[id] = eng::json::getInt(row, "debuff") == 1;
    }
}

int BuffManager::typeOf(int id) {
    auto it = typeTable.find(id);
    return it == typeTable.end() ? 0 : it->second;
}

int BuffManager::targetOf(int id) {
    auto it = targetTable.find(id);
    return it == targetTable.end() ? 0 : it->second;
}

bool BuffManager::isDebuff(int id) {
    auto it = deBuffTable.find(id);
    return it != deBuffTable.end() && it->second;
}

const rapidjson::Value* BuffManager::rowOf(int id) {
    initIdTable();
    return findTableRow(buffDocument(), idTable, id);
}

int BuffManager::getImmuCount(int type) const {
    auto it = m_immuCounts.find(type);
    return it == m_immuCounts.end() ? 0 : it->second;
}

Buff* BuffManager::getBuff(int id) const {
    auto it = m_buffs.find(id);
    return it == m_buffs.end() ? nullptr : it->second.get();
}

int BuffManager::addBuff(int id, BuffHandler apply, BuffHandler remove) {
    if (id < 0) return 0;
    // Both conditions must hold: a buff that is not a debuff still gets in while its type is
    // covered. The lookups rely on the tables that init has asked for.
    if (!m_immuCounts.empty() && getImmuCount(typeOf(id)) > 0 && isDebuff(id)) return 0;
    initIdTable();
    rapidjson::Document* doc = buffDocument();
    if (!doc || idTable.count(id) == 0) return 0;
    if (m_buffs.count(id) == 0) return addNew(id, *doc, std::move(apply), std::move(remove)) ? 1 : 0;
    replaceBuff(id, *doc, std::move(apply), std::move(remove));
    return 2;
}

void BuffManager::replaceBuff(int id, const rapidjson::Value& document, BuffHandler apply, BuffHandler remove) {
    auto it = m_buffs.find(id);
    if (it != m_buffs.end()) {
        // This reference keeps the old buff alive after it leaves the map, so the comparison below
        // can't match a new buff at a reused address.
        eng::RefPtr<Buff> old = it->second;
        if (old->getValid()) old->onRemove(0.f);
        // The remove handler may have taken it off already; never remove a newer entry.
        auto again = m_buffs.find(id);
        if (again != m_buffs.end() && again->second == old) removeBuff(id);
    }
    addNew(id, document, std::move(apply), std::move(remove));
}

int BuffManager::addNew(int id, const rapidjson::Value& document, BuffHandler apply, BuffHandler remove) {
    auto row = idTable.find(id);
    if (row == idTable.end()) return 0;
    Buff* buff = Buff::create();
    if (!buff || !buff->initData(row->second, document)) return 0;
    eng::RefPtr<Buff> keep(buff);
    if (buff->getType() == 29) {
        // The sweep runs before the new buff is in the map, so it can't end the buff being added.
        // A type 29 buff with value 5 ends the running debuffs of type 5 and raises counter 5 by
        // one.
        const int t = static_cast<int>(buff->getValue());
        endDebuffs(t);
        ++m_immuCounts[t];
    } else if (buff->getType() == 28) {
        endDebuffs(0);
        for (int t = 1; t <= 39; ++t)
            if (immunityCovers(t)) ++m_immuCounts[t];
    }
    buff->initHandle(std::move(apply), std::move(remove));
    // Registered before beginActive because the apply handler runs inside that call and may look
    // the buff up or take it off by id.
    m_buffs[id] = keep;
    buff->beginActive();
    // The apply handler may already have ended it.
    auto it = m_buffs.find(id);
    if (it != m_buffs.end() && it->second == keep) addChild(buff, 0, id);
    return 1;
}

void BuffManager::endDebuffs(int type) {
    // A remove handler takes its buff off the map: walk a snapshot.
    std::vector<eng::RefPtr<Buff>> running;
    for (const auto& [id, b] : m_buffs)
        if (b->getDeBuff() && (type == 0 || b->getType() == type)) running.push_back(b);
    // Validity is checked again at each step, since the handler of one buff may already have ended
    // another in the snapshot.
    for (auto& b : running)
        if (b->getValid()) b->onRemove(0.f);
}

void BuffManager::removeBuff(int id) {
    auto it = m_buffs.find(id);
    if (it == m_buffs.end()) return;
    eng::RefPtr<Buff> b = it->second;
    // The entry goes before the node is detached, so anything run by the detaching no longer finds
    // this id; b keeps the object alive until the end.
    m_buffs.erase(it);
    if (b->getParent()) b->removeFromParent(true);
    else b->cleanup();
}

// Reads the type and value from the running buff, so it has to be called before removeBuff drops
// the entry; afterwards it does nothing. Counters add up: with two immunities against type 5 the
// counter is 2, and removing one leaves 1, which still refuses. They stop at 0.
void BuffManager::removeImmu(int id) {
    Buff* b = getBuff(id);
    if (!b) return;
    if (b->getType() == 29) {
        int& c = m_immuCounts[static_cast<int>(b->getValue())];
        c = c > 0 ? c - 1 : 0;
    } else if (b->getType() == 28) {
        for (int t = 1; t <= 39; ++t) {
            if (!immunityCovers(t)) continue;
            int& c = m_immuCounts[t];
            c = c > 0 ? c - 1 : 0;
        }
    }
}

// Takes the buffs off without going through onRemove, so their remove handlers are not called from
// here. The map is emptied before the first node is detached.
void BuffManager::removeAllBuff() {
    std::vector<eng::RefPtr<Buff>> all;
    for (const auto& [id, b] : m_buffs) all.push_back(b);
    m_buffs.clear();
    for (auto& b : all) {
        if (b->getParent()) b->removeFromParent(true);
        else b->cleanup();
    }
    unscheduleUpdate();
}
