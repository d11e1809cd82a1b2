#pragma once
// The lucky draws: a normal and a special prize pool, each a weighted list of rewards. A draw
// costs a ticket of its pool or uses the pool's free draw; the special pool also draws ten at
// once. Every win lowers the weight of the reward won (by at most 100) until the pool's total
// falls below 5001, when all weights are restored from the table. The caller grants the reward.
// Files: "lucky_info.json" (object, written at once when new), "lucky_normal_thres.json" and
// "lucky_special_thres.json" (arrays {lucky_id, rate}: the current weights, read back at start).
#include "services/Singleton.h"
#include "data/ModelBase.h"

#include <map>
#include <string>

// One row of "data/system_lucky.json".
struct __LUCKY_CONFIG {
    int id = 0;
    int type = 0;  // 1 normal pool, 2 special pool; other rows are skipped
    int bound_type = 0;
    int bound_id = 0;
    int bound_count = 0;
    int rate = 0;  // full weight
};

class Lucky final : public Singleton<Lucky> {
public:
    static constexpr int kResetBelow = 5001;  // a pool whose total falls below this is restored
    static constexpr int kTenDraws = 10;

    Lucky();

    virtual int getNormalState() const { return m_normalState; }
    virtual int getSpecialState() const { return m_specialState; }
    virtual int getNormalTotalThres() const { return m_normalTotalThres; }
    virtual int getSpecialTotalThres() const { return m_specialTotalThres; }
    virtual int getNormalTicket() const { return m_normalTicket; }
    virtual int getSpecialTicket() const { return m_specialTicket; }
    virtual std::string getCoreStr() const { return m_core.text(); }
    virtual std::string getNormalStr() const { return m_normal.text(); }
    virtual std::string getSpecialStr() const { return m_special.text(); }
    virtual bool getTip() const { return m_tip; }

    // Fills both pools with their full weights and totals.
    void readLuckyConfig();
    void resetNormalThres();
    void resetSpecialThres();

    // "lucky_info.json": states, tickets and totals; the defaults are written at once.
    int readJson();
    int parseJson();
    void save2EmptyJson();
    void save2Json() { m_core.write(); }
    void deleteJson() { m_core.remove(); }

    // The weight files: save2Empty* restore the pool from the table and build the text when it is
    // empty. readThres loads both (or builds them), reads saved weights back so that weights and
    // total agree, and writes both files when either was missing.
    void save2EmptyNormal();
    void save2EmptySpecial();
    void readThres();
    void save2ThresJson();
    void deleteThresJson();

    // tip = a free draw is available.
    void checkTip();

    // The lucky id won; 0 no ticket, no free draw or nothing won; -1 (normal) or 0 (special)
    // without data.
    int drawNormal();
    int drawSpecial();
    int drawNormalForFree();
    int drawSpecialForFree();
    // Ten special draws for ten tickets: 0 done, 2 fewer than 10 tickets, 1 no data. ids and
    // counts point to ten ints each (0 where nothing was won).
    int drawSpecialTen(int* ids, int* counts);

    void enableNormalDraw();
    void enableSpecialDraw();
    // Tickets + n, no clamp either way.
    void addNormalTicket(int n);
    void addSpecialTicket(int n);

    std::map<int, __LUCKY_CONFIG> normalConfigMap;
    std::map<int, __LUCKY_CONFIG> specialConfigMap;
    std::map<int, int> normalThresMap;   // current weight by lucky id
    std::map<int, int> specialThresMap;

    static inline IdTable configIdTable;
    // Lucky id -> element of the pool's weight file; rebuilt by readThres.
    static inline IdTable normalConfigIdTable;
    static inline IdTable specialConfigIdTable;

private:
    struct Pool {
        std::map<int, __LUCKY_CONFIG>& rows;
        std::map<int, int>& weights;
        int& total;
        IdTable& idTable;
        SaveFile& file;
        const char* totalKey;
    };
    Pool normalPool();
    Pool specialPool();

    static void resetPool(Pool& pool);
    // Every element of the weight document takes the pool's current weight.
    static void syncWeights(Pool& pool, SaveFile::Document& weights);
    // One weighted pick; updates weights, total and both documents. The lucky id won, or 0.
    static int pick(Pool& pool, SaveFile::Document& info, SaveFile::Document& weights);
    // Saved weights back into the pool; the total becomes their sum.
    static void restoreWeights(Pool& pool, SaveFile::Document& weights);
    // One paid draw (countKey a ticket count, spent when above 0) or free draw (countKey a state,
    // used when 1); member mirrors countKey. noData is the pool's result without data.
    int drawOne(Pool pool, const char* countKey, int& member, bool free, bool setMemberOnRefusal, int noData);
    void setInfoValue(const char* key, int& member, int value);
    void addInfoValue(const char* key, int& member, int delta);

    int m_normalState = 0;
    int m_specialState = 0;
    int m_normalTotalThres = 0;
    int m_specialTotalThres = 0;
    int m_normalTicket = 0;
    int m_specialTicket = 0;
    SaveFile m_core{"lucky_info.json", SaveKind::Object};
    SaveFile m_normal{"lucky_normal_thres.json", SaveKind::Array};
    SaveFile m_special{"lucky_special_thres.json", SaveKind::Array};
    bool m_tip = false;
};
