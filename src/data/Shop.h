#pragma once
// The shop: the item table (single goods and packages), the package contents, and a small record
// of package milestones, the running recharge total and the timed discount offer.
// File "shop_info.json" (an object), written as soon as its defaults are built.
#include "services/Singleton.h"
#include "data/ModelBase.h"

#include <map>
#include <string>
#include <vector>

// One row of "data/system_shop.json".
struct __SHOP_CONFIG {
    int id = 0;
    int type = 0;  // 1 recharge tab, 2 package tab, 5 gold tab, 3 novice package, 4 first package, 6 discount
    std::string name;
    std::string icon;
    std::string package_img;
    std::string title_img;
    int price_type = 0;  // 1: the price counts towards total_recharge; otherwise diamonds
    float price = 0.f;
    int bound_type = 0;  // the item itself as a reward (1 diamonds, 2 a package, 3 gold)
    int bound_id = 0;    // for a package: its package id
    int bound_count = 0;
};

// One reward of a package ("data/system_shop_package.json").
struct __SHOP_PACKAGE_CONFIG {
    int id = 0;
    int package_id = 0;  // the shop item the row belongs to
    int bound_type = 0;
    int bound_id = 0;
    int bound_count = 0;
};

struct __SHOP_INFO {
    int first_recharge = 0;      // 0 not granted, 1 granted, 2 its reward taken
    int novice_recharge = 0;     // 0 not granted, 1 granted
    int discount_state = 0;      // 0 closed, 1 open
    int discount_package = 0;    // item id of the discounted package
    float total_recharge = 0.f;  // prices of the granted items whose price_type is 1
};

class Shop : public Singleton<Shop> {
public:
    Shop();
    virtual ~Shop() = default;
    Shop(const Shop&) = delete;
    Shop& operator=(const Shop&) = delete;

    [[nodiscard]] virtual __SHOP_INFO getCoreData() const { return m_info; }
    [[nodiscard]] virtual std::string getCoreStr() const { return m_core.text(); }

    void readShopConfig();
    void readPackageConfig();

    int readJson();
    int parseJson();
    void save2EmptyCoreStr();  // all zeros, written at once
    void save2Json() { m_core.write(); }
    void deleteJson() { m_core.remove(); }

    // Item ids of one type, ascending.
    void getShopByType(int type, std::vector<int>& out) const;
    // Package row ids of one package, ascending.
    void getPackageById(int packageId, std::vector<int>& out) const;

    // Records a granted item (novice and first flags, recharge total); always rewrites the file.
    void recharge(int itemId);
    // First package reward taken: 1 -> 2; any other state writes nothing.
    void takeFirstRechargeBound();
    void enableDiscount();  // opens the offer and picks a new package
    void disableDiscount();
    // Picks the discounted package among the type-6 items, reseeding the game's random generator
    // from the clock. Without any type-6 item the previous package stays.
    void selDiscountPackage();

    [[nodiscard]] const std::map<int, __SHOP_CONFIG>& getShopMap() const { return m_shopMap; }
    [[nodiscard]] const std::map<int, __SHOP_PACKAGE_CONFIG>& getPackageMap() const { return m_packageMap; }
    // The row; an id without a row reads as zeros and empty texts.
    [[nodiscard]] __SHOP_CONFIG getShopConfig(int id) const;

    static IdTable shopIdTable;
    static IdTable packageIdTable;

private:
    using Document = SaveFile::Document;
    void setDiscountState(int state);

    std::map<int, __SHOP_CONFIG> m_shopMap;
    std::map<int, __SHOP_PACKAGE_CONFIG> m_packageMap;
    __SHOP_INFO m_info;
    SaveFile m_core{"shop_info.json", SaveKind::Object};
};
