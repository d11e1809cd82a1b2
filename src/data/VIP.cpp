/*
 * Tracks the VIP level, the login days counted at it and whether the daily reward can be taken.
 * The saved document is the source: changes are made inside m_core.change and mirrored in m_info.
 * m_tip follows bound_state, being 1 just while the reward is available, so code that sets one
 * must set the other. Both ways of rising depend on the level table, so readVIPConfig has to run
 * before uplevelByRecharge or addVIPDay can pass a level.
 */
#include "data/VIP.h"

#include "services/GameUtils.h"

IdTable VIP::configIdTable;
IdTable VIP::packageIdTable;

VIP::VIP() {
    // The id tables are static and not part of the object, so they are emptied explicitly.
    configIdTable.clear();
    packageIdTable.clear();
}

void VIP::readVIPConfig() {
    readConfigMap("data/system_vip.json", configIdTable, m_vipMap, [](const ConfigRow& row) {
        __VIP_CONFIG c;
        c.id = row.getInt("id");
        c.uplevel_recharge = row.getInt("uplevel_recharge");
        c.uplevel_day = row.getInt("uplevel_day");
        c.package_id = row.getInt("package_id");
        // The keys count from 1 and the array from 0: k = 0 reads "descript1", k = 9 reads
        // "descript10".
        for (int k = 0; k < 10; ++k) c.descript[k] = row.getString(GameUtils::format("descript%d", k + 1));
        return c;
    });
}

void VIP::readVIPPackageConfig() {
    readConfigMap("data/system_vip_package.json", packageIdTable, m_packageMap, readPackageRow<__VIP_PACKAGE_CONFIG>);
}

int VIP::readJson() { return m_core.load() ? parseJson() : 0; }

int VIP::parseJson() {
    Document doc;
    if (!m_core.open(doc)) return 0;
    m_info.vip_id = savejson::getInt(doc, "vip_id");
    m_info.login_day = savejson::getInt(doc, "login_day");
    m_info.bound_state = savejson::getInt(doc, "bound_state");
    m_tip = m_info.bound_state == 1 ? 1 : 0;
    return 1;
}

void VIP::save2EmptyCoreStr() {
    m_core.buildDefaults(
        [](Document& doc) {
            savejson::setInt(doc, doc, "vip_id", 1);
            savejson::setInt(doc, doc, "login_day", 0);
            savejson::setInt(doc, doc, "bound_state", 1);
        },
        true);
}

void VIP::getPackageById(int packageId, std::vector<int>& out) const { packageRowIds(m_packageMap, packageId, out); }

// Writes all three fields from m_info, so the caller must first have refreshed them from the
// document; otherwise stale values would overwrite saved ones.
void VIP::store(Document& doc) {
    savejson::setInt(doc, doc, "vip_id", m_info.vip_id);
    savejson::setInt(doc, doc, "login_day", m_info.login_day);
    savejson::setInt(doc, doc, "bound_state", m_info.bound_state);
    m_tip = m_info.bound_state == 1 ? 1 : 0;
}

void VIP::uplevelByRecharge(int total) {
    m_core.change([&](Document& doc) {
        m_info.vip_id = savejson::getInt(doc, "vip_id");
        m_info.login_day = savejson::getInt(doc, "login_day");
        m_info.bound_state = savejson::getInt(doc, "bound_state");
        const int levels = static_cast<int>(m_vipMap.size());
        // The last level has nothing above it, so the walk ends one before it. With five rows,
        // thresholds 10, 30, 50 and 80 for levels 1 to 4 and a total of 35, level 1 passes 1 and 2
        // and ends at 3. An empty table leaves the level unchanged.
        for (int level = m_info.vip_id; level <= levels - 1; ++level) {
            const auto row = m_vipMap.find(level);
            if (row == m_vipMap.end() || total < row->second.uplevel_recharge) continue;
            m_info.vip_id = level + 1;
            m_info.login_day = 1;
            m_info.bound_state = 1;
        }
        store(doc);
        return model::kDone;
    });
}

void VIP::addVIPDay() {
    m_core.change([this](Document& doc) {
        m_info.vip_id = savejson::getInt(doc, "vip_id");
        m_info.login_day = savejson::getInt(doc, "login_day");
        // At other levels the day count stands still and the saved values are written back
        // unchanged.
        if (m_info.vip_id == 2 || m_info.vip_id == 3) {
            m_info.login_day = model::add(m_info.login_day, 1);
            // ">=" so a count already past the table's figure still passes; a level with no row
            // or no day figure is not passed by days (as it is not by the recharge walk).
            const auto row = m_vipMap.find(m_info.vip_id);
            const int needed = row == m_vipMap.end() ? 0 : row->second.uplevel_day;
            // With uplevel_day 7, the call that raises login_day from 6 to 7 passes the level and
            // restarts the count at 1. One call passes at most one level, and bound_state is not
            // touched.
            if (needed > 0 && m_info.login_day >= needed) {
                m_info.vip_id += 1;
                m_info.login_day = 1;
            }
        }
        savejson::setInt(doc, doc, "vip_id", m_info.vip_id);
        savejson::setInt(doc, doc, "login_day", m_info.login_day);
        return model::kDone;
    });
}

void VIP::enableBound() {
    m_core.change([this](Document& doc) {
        m_info.bound_state = 1;
        m_tip = 1;
        savejson::setInt(doc, doc, "bound_state", 1);
        return model::kDone;
    });
}

int VIP::takeBound() {
    return m_core.change([this](Document& doc) {
        // A second call is refused until enableBound or a rise by recharge sets the state to 1
        // again.
        if (savejson::getInt(doc, "bound_state") != 1) return 2;
        m_info.bound_state = 0;
        m_tip = 0;
        savejson::setInt(doc, doc, "bound_state", 0);
        return model::kDone;
    });
}

void VIP::clearVIPDay() {
    m_core.change([this](Document& doc) {
        // 1 is also the value a newly reached level starts with.
        m_info.login_day = 1;
        savejson::setInt(doc, doc, "login_day", 1);
        return model::kDone;
    });
}
