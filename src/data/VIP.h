#pragma once
// The VIP level: passed by the shop's recharge total reaching a level's threshold, or at levels
// 2 and 3 by login days. Each level's package is its daily reward and its privileges.
// File "vip_info.json" (an object), written as soon as its defaults are built.
#include "services/Singleton.h"
#include "data/ModelBase.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One row of "data/system_vip.json".
struct __VIP_CONFIG {
    int id = 0;                // level, from 1
    int uplevel_recharge = 0;  // total needed to pass this level
    int uplevel_day = 0;       // login days needed to pass this level (levels 2 and 3)
    int package_id = 0;        // daily reward and privileges
    std::string descript[10];  // "descript1" .. "descript10"
};

// One row of "data/system_vip_package.json"; bound_type 12-15 are privileges (new value in
// bound_count): VIT cap, VIT purchases a day, abyss resets a day, tower resets a day.
struct __VIP_PACKAGE_CONFIG {
    int id = 0;
    int package_id = 0;
    int bound_type = 0;
    int bound_id = 0;
    int bound_count = 0;
};

struct __VIP_INFO {
    int vip_id = 0;       // current level, from 1
    int login_day = 0;    // login days counted at this level
    int bound_state = 0;  // 1 today's reward can be taken, 0 taken
};

class VIP : public Singleton<VIP> {
public:
    VIP();
    virtual ~VIP() = default;
    VIP(const VIP&) = delete;
    VIP& operator=(const VIP&) = delete;

    [[nodiscard]] virtual std::uint8_t getTip() const { return m_tip; }
    [[nodiscard]] virtual __VIP_INFO getCoreData() const { return m_info; }
    [[nodiscard]] virtual std::string getCoreStr() const { return m_core.text(); }

    void readVIPConfig();
    void readVIPPackageConfig();

    int readJson();
    int parseJson();
    void save2EmptyCoreStr();  // level 1, reward available; written at once
    void save2Json() { m_core.write(); }
    void deleteJson() { m_core.remove(); }

    // Package row ids of one package, ascending.
    void getPackageById(int packageId, std::vector<int>& out) const;

    // Walks every level from the current one to the last but one and passes each whose threshold
    // total reaches (the walk does not stop at a level it cannot pass); a rise makes today's
    // reward available again. Always rewrites the file.
    void uplevelByRecharge(int total);
    // One more login day at levels 2 and 3, passing the level at its uplevel_day.
    void addVIPDay();
    void enableBound();
    // 0 taken, 2 nothing to take, 1 no data.
    int takeBound();
    void clearVIPDay();  // login_day = 1

    [[nodiscard]] const std::map<int, __VIP_CONFIG>& getVIPMap() const { return m_vipMap; }
    [[nodiscard]] const std::map<int, __VIP_PACKAGE_CONFIG>& getPackageMap() const { return m_packageMap; }

    static IdTable configIdTable;
    static IdTable packageIdTable;

private:
    using Document = SaveFile::Document;
    void store(Document& doc);

    std::map<int, __VIP_CONFIG> m_vipMap;
    std::map<int, __VIP_PACKAGE_CONFIG> m_packageMap;
    std::uint8_t m_tip = 0;
    __VIP_INFO m_info;
    SaveFile m_core{"vip_info.json", SaveKind::Object};
};
