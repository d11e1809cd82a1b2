/*
 * Holds the shop and package tables and a small saved record of recharges and the discount offer.
 * The tables are read from config, while the record is loaded into m_info and changed through
 * m_core, with document and memory updated in the same step. recharge looks a bought item up in
 * the shop table and sets flags by its type, so that table must be read first. The discount picker
 * draws on the same table.
 */
#include "data/Shop.h"

#include "services/TimeUtil.h"
#include "engine/base/Log.h"

#include <cstdlib>

IdTable Shop::shopIdTable;
IdTable Shop::packageIdTable;

namespace {
// These are compared with the type column of the shop rows: the first selects candidates for the
// discount offer, the other two decide which flag recharge sets.
constexpr int kDiscountType = 6;
constexpr int kNoviceType = 3;
constexpr int kFirstType = 4;
}  // namespace

// Both id tables are static and outlive the object, so a new Shop starts them empty.
Shop::Shop() {
    shopIdTable.clear();
    packageIdTable.clear();
}

void Shop::readShopConfig() {
    readConfigMap("data/system_shop.json", shopIdTable, m_shopMap, [](const ConfigRow& row) {
        __SHOP_CONFIG c;
        c.id = row.getInt("id");
        c.type = row.getInt("type");
        c.name = row.getString("name");
        c.icon = row.getString("icon");
        c.package_img = row.getString("package_img");
        c.title_img = row.getString("title_img");
        c.price_type = row.getInt("price_type");
        c.price = row.getFloat("price");
        c.bound_type = row.getInt("bound_type");
        c.bound_id = row.getInt("bound_id");
        c.bound_count = row.getInt("bound_count");
        return c;
    });
}

void Shop::readPackageConfig() {
    readConfigMap("data/system_shop_package.json", packageIdTable, m_packageMap,
                  readPackageRow<__SHOP_PACKAGE_CONFIG>);
}

__SHOP_CONFIG Shop::getShopConfig(int id) const {
    const auto it = m_shopMap.find(id);
    return it == m_shopMap.end() ? __SHOP_CONFIG{} : it->second;
}

int Shop::readJson() { return m_core.load() ? parseJson() : 0; }

int Shop::parseJson() {
    Document doc;
    // Without a document m_info keeps its earlier values and the result is 0.
    if (!m_core.open(doc)) return 0;
    m_info.first_recharge = savejson::getInt(doc, "first_recharge");
    m_info.novice_recharge = savejson::getInt(doc, "novice_recharge");
    m_info.total_recharge = savejson::getFloat(doc, "total_recharge");
    m_info.discount_state = savejson::getInt(doc, "discount_state");
    m_info.discount_package = savejson::getInt(doc, "discount_package");
    eng::log("parse Discount state:%d", m_info.discount_state);
    return 1;
}

void Shop::save2EmptyCoreStr() {
    m_core.buildDefaults(
        [](Document& doc) {
            savejson::setInt(doc, doc, "first_recharge", 0);
            savejson::setInt(doc, doc, "novice_recharge", 0);
            savejson::setInt(doc, doc, "total_recharge", 0);
            savejson::setInt(doc, doc, "discount_state", 0);
            savejson::setInt(doc, doc, "discount_package", 0);
        },
        true);
}

void Shop::getShopByType(int type, std::vector<int>& out) const {
    // Old contents are dropped, so an empty list means no row of that type. Ids come out
    // ascending, the order of the map.
    out.clear();
    for (const auto& [id, row] : m_shopMap) {
        if (row.type == type) out.push_back(id);
    }
}

void Shop::getPackageById(int packageId, std::vector<int>& out) const { packageRowIds(m_packageMap, packageId, out); }

void Shop::recharge(int itemId) {
    m_core.change([&](Document& doc) {
        const __SHOP_CONFIG item = getShopConfig(itemId);
        if (item.type == kNoviceType) {
            m_info.novice_recharge = 1;
            savejson::setInt(doc, doc, "novice_recharge", 1);
        }
        if (item.type == kFirstType) {
            // Granted again, a first package sets a taken reward back to 1.
            m_info.first_recharge = 1;
            savejson::setInt(doc, doc, "first_recharge", 1);
        }
        // Only items with price_type 1 count towards the total, which builds on the saved figure:
        // 12.5 and a price of 6 make 18.5. This check is separate from the type checks, so one
        // item can set a flag and add to the total.
        if (item.price_type == 1) {
            m_info.total_recharge = savejson::getFloat(doc, "total_recharge") + item.price;
            savejson::setDouble(doc, doc, "total_recharge", m_info.total_recharge);
        }
        return model::kDone;
    });
}

void Shop::takeFirstRechargeBound() {
    m_core.change([this](Document& doc) {
        // first_recharge goes from 0 to 1 on purchase and from 1 to 2 here. Only 1 can be taken,
        // so a second call changes nothing; the method itself reports neither outcome.
        if (savejson::getInt(doc, "first_recharge") != 1) return 2;
        m_info.first_recharge = 2;
        savejson::setInt(doc, doc, "first_recharge", 2);
        return model::kDone;
    });
}

void Shop::setDiscountState(int state) {
    m_core.change([&](Document& doc) {
        m_info.discount_state = state;
        savejson::setInt(doc, doc, "discount_state", state);
        return model::kDone;
    });
}

void Shop::enableDiscount() {
    // The state is switched on first and stays on even when selDiscountPackage finds no candidate.
    setDiscountState(1);
    selDiscountPackage();
}

// The chosen package id is left in place; only the state tells whether the offer is on.
void Shop::disableDiscount() { setDiscountState(0); }

void Shop::selDiscountPackage() {
    m_core.change([this](Document& doc) {
        std::vector<int> packages;
        getShopByType(kDiscountType, packages);
        if (packages.empty()) return 2;  // nothing to pick from: keep the previous package
        // lrand48 has one state for the whole process, so seeding here also restarts the sequence
        // that Proving::fight draws from. Equal ticks give the same pick.
        srand48(static_cast<long>(TimeUtil::get_system_tick_s()));
        const long r = std::labs(lrand48());
        // The empty check above keeps this remainder from dividing by zero. With 3 candidates and
        // r = 7 the index is 1, the second lowest id.
        m_info.discount_package = packages[static_cast<std::size_t>(r) % packages.size()];
        savejson::setInt(doc, doc, "discount_package", m_info.discount_package);
        return model::kDone;
    });
}
