/*
 * Manages stamina as two pools, base and plus, along with the number of purchases left. Each
 * operation reads the figures it needs from the saved document rather than trusting the members,
 * then writes the result to both. The getters in the header return the members, which are current
 * only after a parse or an operation that refreshed them.
 */
#include "data/VIT.h"

#include <algorithm>
#include <limits>

namespace {
using Document = SaveFile::Document;

// a - b, saturated at the int range.
int sub(int a, int b) {
    // The difference is formed in long long, so taking 1 from the smallest int stays at that value
    // instead of overflowing.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) - b, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}
} // namespace

int VIT::readJson() { return m_core.load() ? parseJson() : 0; }

int VIT::parseJson() {
    Document doc;
    if (!m_core.open(doc)) return 0;
    m_maxBase = savejson::getInt(doc, "max_base");
    m_base = savejson::getInt(doc, "base");
    m_plus = savejson::getInt(doc, "plus");
    m_buyCount = savejson::getInt(doc, "buy_count");
    m_maxBuyCount = savejson::getInt(doc, "max_buy_count");
    return 1;
}

// The members are not set here; the purchase counts stay 0 until parseJson runs.
void VIT::save2EmptyCoreStr() {
    m_core.buildDefaults(
        [](Document& doc) {
            savejson::setInt(doc, doc, "max_base", 100);
            savejson::setInt(doc, doc, "base", 100);
            savejson::setInt(doc, doc, "plus", 0);
            savejson::setInt(doc, doc, "buy_count", 2);
            savejson::setInt(doc, doc, "max_buy_count", 2);
        },
        false);
}

int VIT::getTotalVIT() {
    Document doc;
    if (!m_core.open(doc)) return 0;
    m_base = savejson::getInt(doc, "base");
    m_plus = savejson::getInt(doc, "plus");
    return model::add(m_base, m_plus);
}

int VIT::restoreVIT(int n) {
    const int code = m_core.change([&](Document& doc) {
        m_maxBase = savejson::getInt(doc, "max_base");
        // The cap applies to the sum: base 90 plus 30 under a cap of 100 gives 100. A base already
        // above the cap is brought down to it, even with n = 0.
        m_base = std::min(m_maxBase, model::add(savejson::getInt(doc, "base"), n));
        savejson::setInt(doc, doc, "base", m_base);
        return model::kDone;
    });
    // model::kDone is 0, so the code is turned round for callers that expect 1 on success.
    return code == model::kDone ? 1 : 0;
}

int VIT::useVIT(int n) {
    constexpr int kShort = 2;
    const int code = m_core.change([&](Document& doc) {
        m_base = savejson::getInt(doc, "base");
        m_plus = savejson::getInt(doc, "plus");
        // Summed in long long so that two large pools cannot overflow. Passing this test also
        // ensures that plus covers whatever base cannot.
        if (static_cast<long long>(m_base) + m_plus < n) return kShort;
        if (m_base >= n) {
            m_base = sub(m_base, n);
        } else {
            // With base 30, plus 50 and n = 40, plus pays the missing 10 and becomes 40. This line
            // needs the old base, so base is zeroed after it.
            m_plus = sub(m_plus, sub(n, m_base));
            m_base = 0;
        }
        savejson::setInt(doc, doc, "base", m_base);
        savejson::setInt(doc, doc, "plus", m_plus);
        return model::kDone;
    });
    return code == model::kDone ? 1 : 0;
}

// No price is charged here; the caller has to handle payment. From 2 purchases left, two calls
// succeed and the third returns 2.
int VIT::buyVIT() {
    return m_core.change([this](Document& doc) {
        m_buyCount = savejson::getInt(doc, "buy_count");
        if (m_buyCount < 1) return 2;
        m_plus = model::add(savejson::getInt(doc, "plus"), kBuyAmount);
        m_buyCount -= 1;
        savejson::setInt(doc, doc, "plus", m_plus);
        savejson::setInt(doc, doc, "buy_count", m_buyCount);
        return model::kDone;
    });
}

void VIT::addPlusVIT(int n) {
    m_core.change([&](Document& doc) {
        m_plus = model::add(savejson::getInt(doc, "plus"), n);
        savejson::setInt(doc, doc, "plus", m_plus);
        return model::kDone;
    });
}

// Raising the cap gives no stamina by itself; it only makes room for later restoreVIT calls.
void VIT::addMaxBaseVIT(int n) {
    m_core.change([&](Document& doc) {
        m_maxBase = model::add(savejson::getInt(doc, "max_base"), n);
        savejson::setInt(doc, doc, "max_base", m_maxBase);
        return model::kDone;
    });
}

void VIT::resetBuyCount() {
    m_core.change([this](Document& doc) {
        // The limit is read from the document, so a raised one applies. Unused purchases do not
        // carry over.
        m_maxBuyCount = savejson::getInt(doc, "max_buy_count");
        m_buyCount = m_maxBuyCount;
        savejson::setInt(doc, doc, "buy_count", m_buyCount);
        return model::kDone;
    });
}

// Purchases left move with the limit, so a raise counts today: 0 left of 2 with n = 3 becomes 3
// left of 5.
void VIT::addMaxBuyCount(int n) {
    m_core.change([&](Document& doc) {
        m_maxBuyCount = model::addFloor(savejson::getInt(doc, "max_buy_count"), n, 0);
        m_buyCount = model::addFloor(savejson::getInt(doc, "buy_count"), n, 0);
        savejson::setInt(doc, doc, "max_buy_count", m_maxBuyCount);
        savejson::setInt(doc, doc, "buy_count", m_buyCount);
        return model::kDone;
    });
}
