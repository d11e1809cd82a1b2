/*
 * Runs two weighted prize pools, normal and special, through the same helpers. A draw uses up a
 * ticket or a free-draw state, picks a row with a chance proportional to its weight, and lowers
 * that weight so the row becomes rarer. Once a pool's total falls below kResetBelow, its weights
 * return to the table rates. Tickets, states and totals share one save document, while each pool
 * has its own weight file. readLuckyConfig has to run before readThres, which matches saved
 * weights against the table.
 */
#include "data/Lucky.h"

#include "services/GameReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

using Document = SaveFile::Document;
using JValue = eng::json::JValue;

// Gives 0 to n - 1. n must be above 0, as the remainder by 0 is undefined; the callers test this
// first.
int draw(int n) { return static_cast<int>(std::labs(lrand48()) % n); }

// Totals are summed in 64 bits and cut to the int range here: two rates of 2000000000 give
// 2147483647 instead of overflowing.
int clampToInt(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(v, lo, hi));
}

} // namespace

Lucky::Lucky() = default;

// The pool refers to the members instead of copying them, so a helper that gets a temporary Pool
// still changes the real weights, total and file.
Lucky::Pool Lucky::normalPool() {
    return {normalConfigMap, normalThresMap, m_normalTotalThres, normalConfigIdTable, m_normal, "normal_total_thres"};
}

Lucky::Pool Lucky::specialPool() {
    return {specialConfigMap, specialThresMap, m_specialTotalThres, specialConfigIdTable, m_special,
            "special_total_thres"};
}

// ---- table and weights ------------------------------------------------------------------------

void Lucky::readLuckyConfig() {
    normalConfigMap.clear();
    specialConfigMap.clear();
    normalThresMap.clear();
    specialThresMap.clear();
    std::int64_t normalTotal = 0;
    std::int64_t specialTotal = 0;
    forEachConfigRow("data/system_lucky.json", configIdTable, [&](const ConfigRow& row) {
        __LUCKY_CONFIG c;
        c.id = row.getInt("id");
        c.type = row.getInt("type");
        c.bound_type = row.getInt("bound_type");
        c.bound_id = row.getInt("bound_id");
        c.bound_count = row.getInt("bound_count");
        c.rate = row.getInt("rate");
        // The weights start as a copy of the rates, with the same ids as the config rows. A row of
        // a type other than 1 or 2 enters neither pool.
        if (c.type == 1) {
            normalConfigMap[c.id] = c;
            normalThresMap[c.id] = c.rate;
            normalTotal += c.rate;
        } else if (c.type == 2) {
            specialConfigMap[c.id] = c;
            specialThresMap[c.id] = c.rate;
            specialTotal += c.rate;
        }
    });
    m_normalTotalThres = clampToInt(normalTotal);
    m_specialTotalThres = clampToInt(specialTotal);
}

// Goes back to the table rates and sums the total anew, so total and weights agree again: rates
// 100, 300 and 600 give 1000.
void Lucky::resetPool(Pool& pool) {
    std::int64_t total = 0;
    for (const auto& [id, row] : pool.rows) {
        pool.weights[id] = row.rate;
        total += row.rate;
    }
    pool.total = clampToInt(total);
}

void Lucky::resetNormalThres() {
    Pool pool = normalPool();
    resetPool(pool);
}

void Lucky::resetSpecialThres() {
    Pool pool = specialPool();
    resetPool(pool);
}

// Changes the document only; writing it is up to the caller. Positions come from the id table that
// readThres builds from the weight file, so with an empty table nothing is copied.
void Lucky::syncWeights(Pool& pool, Document& weights) {
    for (const auto& [id, index] : pool.idTable) {
        auto w = pool.weights.find(id);
        JValue* e = savejson::elementAt(weights, index);
        if (w != pool.weights.end() && e != nullptr) savejson::setInt(weights, *e, "rate", w->second);
    }
}

// Lays saved weights over the table rates. Ids no longer in the table are ignored, a row without a
// saved rate keeps its table rate, and a negative one becomes 0. Saved 50 and -20 plus an unsaved
// row of 300 give a total of 350.
void Lucky::restoreWeights(Pool& pool, Document& weights) {
    for (const auto& e : weights.GetArray()) {
        auto w = pool.weights.find(savejson::getInt(e, "lucky_id"));
        if (w != pool.weights.end() && eng::json::member(e, "rate") != nullptr) {
            w->second = std::max(0, savejson::getInt(e, "rate"));
        }
    }
    std::int64_t total = 0;
    for (const auto& [id, w] : pool.weights) total += w;
    pool.total = clampToInt(total);
    // A total already this low gets the same reset as after a draw, and the document is brought in
    // line with it.
    if (pool.total < kResetBelow) {
        resetPool(pool);
        syncWeights(pool, weights);
        pool.file.store(weights);
    }
}

// Changes memory and both documents but commits neither, so that drawSpecialTen can chain several
// picks. Returns the row id, or 0 when nothing was won, which means that no row may have id 0.
int Lucky::pick(Pool& pool, Document& info, Document& weights) {
    int won = 0;
    // An empty pool has nothing to draw from.
    if (pool.total > 0) {
        // The first id whose running sum exceeds r wins. With weights 100, 300, 600 and r = 250,
        // the sums 100 and 400 select the second row. A weight of 0 does not move the sum and
        // cannot win. The total must equal the sum of the weights, or r could lie past the last
        // one.
        const int r = draw(pool.total);
        std::int64_t sum = 0;
        for (auto& [id, w] : pool.weights) {
            sum += w;
            if (sum > r) {
                won = id;
                // The winner loses 100, or all it has left, and the total loses the same amount:
                // 300 becomes 200 and a total of 1000 becomes 900, while a weight of 40 becomes 0
                // and takes only 40 off.
                const int t = std::min(w, 100);
                w = std::max(0, w - t);
                auto index = pool.idTable.find(id);
                JValue* e = index == pool.idTable.end() ? nullptr : savejson::elementAt(weights, index->second);
                if (e != nullptr) savejson::setInt(weights, *e, "rate", w);
                pool.total = model::add(pool.total, -t);
                if (pool.total < kResetBelow) {
                    resetPool(pool);
                    // The file follows the restored weights, so reading it back at start agrees
                    // with the restored total.
                    syncWeights(pool, weights);
                }
                break;
            }
        }
    }
    savejson::setInt(info, info, pool.totalKey, pool.total);
    return won;
}

// ---- "lucky_info.json" ---------------------------------------------------------------------------

int Lucky::readJson() { return m_core.load() ? parseJson() : 0; }

// The totals are taken as saved here; readThres computes them again from the weights, so it
// belongs after this call.
int Lucky::parseJson() {
    Document doc;
    if (!m_core.open(doc)) return 0;
    m_normalState = savejson::getInt(doc, "normal_state");
    m_specialState = savejson::getInt(doc, "special_state");
    m_normalTicket = savejson::getInt(doc, "normal_ticket");
    m_specialTicket = savejson::getInt(doc, "special_ticket");
    m_normalTotalThres = savejson::getInt(doc, "normal_total_thres");
    m_specialTotalThres = savejson::getInt(doc, "special_total_thres");
    return 1;
}

// A new player gets one free draw and one ticket in each pool.
void Lucky::save2EmptyJson() {
    m_core.buildDefaults(
        [](Document& doc) {
            savejson::setInt(doc, doc, "normal_state", 1);
            savejson::setInt(doc, doc, "special_state", 1);
            savejson::setInt(doc, doc, "normal_ticket", 1);
            savejson::setInt(doc, doc, "special_ticket", 1);
            savejson::setInt(doc, doc, "normal_total_thres", 10000);
            savejson::setInt(doc, doc, "special_total_thres", 10000);
        },
        true);
}

// ---- weight files ----------------------------------------------------------------------------------

void Lucky::save2EmptyNormal() {
    // The weights are reset first, because the entries below are written from them and must hold
    // the full table rates.
    resetNormalThres();
    m_normal.buildDefaults(
        [this](Document& doc) {
            for (const auto& [id, w] : normalThresMap) {
                JValue& e = savejson::appendObject(doc);
                savejson::setInt(doc, e, "lucky_id", id);
                savejson::setInt(doc, e, "rate", w);
            }
        },
        false);
}

void Lucky::save2EmptySpecial() {
    resetSpecialThres();
    m_special.buildDefaults(
        [this](Document& doc) {
            for (const auto& [id, w] : specialThresMap) {
                JValue& e = savejson::appendObject(doc);
                savejson::setInt(doc, e, "lucky_id", id);
                savejson::setInt(doc, e, "rate", w);
            }
        },
        false);
}

void Lucky::readThres() {
    const bool normalExisted = m_normal.load();
    if (!normalExisted) save2EmptyNormal();
    // Cleared before the file is opened, so positions from an earlier load cannot point into a
    // different array.
    normalConfigIdTable.clear();
    Document normal;
    if (!m_normal.open(normal)) return;
    // Has to precede restoreWeights, whose reset finds the elements through this table. Newly
    // written defaults already hold the table rates and skip the restore.
    GameReader::initIdTable(normal, "lucky_id", normalConfigIdTable);
    if (normalExisted) {
        Pool pool = normalPool();
        restoreWeights(pool, normal);
    }

    const bool specialExisted = m_special.load();
    if (!specialExisted) save2EmptySpecial();
    specialConfigIdTable.clear();
    Document special;
    if (!m_special.open(special)) return;
    GameReader::initIdTable(special, "lucky_id", specialConfigIdTable);
    if (specialExisted) {
        Pool pool = specialPool();
        restoreWeights(pool, special);
    }
    if (!normalExisted || !specialExisted) save2ThresJson();
}

void Lucky::save2ThresJson() {
    m_normal.write();
    m_special.write();
}

void Lucky::deleteThresJson() {
    // The normal file stands for both, as save2ThresJson writes them together; when it is absent,
    // neither is removed.
    if (!m_normal.fileExists()) return;
    m_normal.remove();
    m_special.remove();
}

// Only an unused free draw raises the hint; tickets do not.
void Lucky::checkTip() { m_tip = m_normalState == 1 || m_specialState == 1; }

// ---- draws -----------------------------------------------------------------------------------------

int Lucky::drawOne(Pool pool, const char* countKey, int& member, bool free, bool setMemberOnRefusal, int noData) {
    Document info;
    Document weights;
    // Both documents must open before a ticket or free draw is taken, so a failure costs the
    // player nothing.
    if (!m_core.open(info) || !pool.file.open(weights)) return noData;
    const int value = savejson::getInt(info, countKey);
    // A free draw needs a state of exactly 1 and leaves 0; a ticket draw needs a count above 0 and
    // takes one, so 3 becomes 2.
    const bool allowed = free ? value == 1 : value > 0;
    if (!allowed) {
        if (setMemberOnRefusal) member = value;
        return 0;
    }
    member = free ? 0 : value - 1;
    savejson::setInt(info, info, countKey, member);
    const int won = pick(pool, info, weights);
    // Committed after the pick, because this document holds the new total as well as the ticket or
    // state.
    m_core.commit(info);
    pool.file.commit(weights);
    // Both weight files are rewritten after every draw.
    (&pool.file == &m_normal ? m_special : m_normal).write();
    return won;
}

// Returns -1 for no data, while 0 means no ticket or nothing won. The special draws return 0 in
// all of these cases.
int Lucky::drawNormal() { return drawOne(normalPool(), "normal_ticket", m_normalTicket, false, true, -1); }

int Lucky::drawSpecial() { return drawOne(specialPool(), "special_ticket", m_specialTicket, false, true, 0); }

// Unlike the other three single draws, a refusal here leaves the member as it was.
int Lucky::drawNormalForFree() { return drawOne(normalPool(), "normal_state", m_normalState, true, false, -1); }

int Lucky::drawSpecialForFree() { return drawOne(specialPool(), "special_state", m_specialState, true, true, 0); }

int Lucky::drawSpecialTen(int* ids, int* counts) {
    Document info;
    Document weights;
    if (!m_core.open(info) || !m_special.open(weights)) return model::kNoData;
    const int tickets = savejson::getInt(info, "special_ticket");
    // Ten draws are all or nothing: with too few tickets none is spent, the caller's arrays stay
    // untouched and only the member is updated from the file.
    if (tickets < kTenDraws) {
        m_specialTicket = tickets;
        return 2;
    }
    m_specialTicket = tickets - kTenDraws;
    savejson::setInt(info, info, "special_ticket", m_specialTicket);
    // Zero-filled, so a pick that wins nothing leaves id 0 and count 0 in its slot.
    int idsLocal[kTenDraws] = {};
    int countsLocal[kTenDraws] = {};
    Pool pool = specialPool();
    for (int k = 0; k < kTenDraws; ++k) {
        // Each pick sees the weights and total the one before left, a reset included.
        const int won = pick(pool, info, weights);
        if (won == 0) continue;
        idsLocal[k] = won;
        auto row = specialConfigMap.find(won);
        const int bound = row == specialConfigMap.end() ? 1 : row->second.bound_count;
        // A bound_count of 5 gives 1 to 5, from a draw of 0 to 4 plus 1. A bound of 1 or less, or
        // a missing row, gives 1.
        countsLocal[k] = bound > 1 ? draw(bound) + 1 : 1;  // no draw over an empty range
    }
    // Either array may be null when the caller does not need it.
    if (ids) std::copy(idsLocal, idsLocal + kTenDraws, ids);
    if (counts) std::copy(countsLocal, countsLocal + kTenDraws, counts);
    m_core.commit(info);
    m_normal.write();
    m_special.commit(weights);
    return model::kDone;
}

// ---- state changes ----------------------------------------------------------------------------------

void Lucky::setInfoValue(const char* key, int& member, int value) {
    // The member is set inside the callback, together with the saved value, so the two change in
    // one step.
    m_core.change([&](Document& doc) {
        member = value;
        savejson::setInt(doc, doc, key, value);
        return model::kDone;
    });
}

// Adds to the saved value, not to the member, and sets no floor of its own. A count below 0 is
// refused by the draws just as 0 is.
void Lucky::addInfoValue(const char* key, int& member, int delta) {
    m_core.change([&](Document& doc) {
        member = model::add(savejson::getInt(doc, key), delta);
        savejson::setInt(doc, doc, key, member);
        return model::kDone;
    });
}

// Sets the state to 1 instead of adding, so repeated calls still give a single free draw.
void Lucky::enableNormalDraw() { setInfoValue("normal_state", m_normalState, 1); }

void Lucky::enableSpecialDraw() { setInfoValue("special_state", m_specialState, 1); }

void Lucky::addNormalTicket(int n) { addInfoValue("normal_ticket", m_normalTicket, n); }

void Lucky::addSpecialTicket(int n) { addInfoValue("special_ticket", m_specialTicket, n); }
