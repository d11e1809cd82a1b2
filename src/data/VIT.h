#pragma once
// Stamina: "base" regenerates up to "max_base"; "plus" (bought or rewarded) has no cap and is
// spent after base. No table; the whole state is "VIT.json" (object).
//
// Note the codes of useVIT and restoreVIT: 1 done, 0 short or no data.
#include "services/Singleton.h"
#include "data/ModelBase.h"

#include <string>

class VIT final : public Singleton<VIT> {
public:
    // VIT a single purchase gives, into plus.
    static constexpr int kBuyAmount = 50;

    VIT() = default;

    virtual int getBaseVIT() const { return m_base; }
    virtual int getMaxBaseVIT() const { return m_maxBase; }
    virtual int getBuyCount() const { return m_buyCount; }
    virtual int getmaxBuyCount() const { return m_maxBuyCount; }

    // "VIT.json": defaults built in memory, written with the first change.
    int readJson();
    int parseJson();
    void save2EmptyCoreStr();
    void save2Json() { m_core.write(); }
    void deleteJson() { m_core.remove(); }
    [[nodiscard]] std::string getCoreStr() const { return m_core.text(); }
    [[nodiscard]] int getPlusVIT() const { return m_plus; }

    // base + plus of the saved text (members refreshed on the way); 0 without data.
    int getTotalVIT();
    // base = min(max_base, base + n). 1 done, 0 no data.
    int restoreVIT(int n);
    // Base first, the rest from plus. 1 spent, 0 short (nothing written) or no data.
    int useVIT(int n);
    // 0 bought (plus + 50, one purchase less), 2 no purchase left, 1 no data.
    int buyVIT();
    void addPlusVIT(int n);       // no clamp
    void addMaxBaseVIT(int n);    // no clamp; base untouched
    void resetBuyCount();         // buy_count = max_buy_count
    void addMaxBuyCount(int n);   // both + n, never below 0

private:
    SaveFile m_core{"VIT.json", SaveKind::Object};
    int m_plus = 0;
    int m_base = 100;
    int m_maxBase = 100;
    int m_buyCount = 0;       // purchases left today; 0 until the first parse
    int m_maxBuyCount = 0;    // purchases allowed per day; 0 until the first parse
};
