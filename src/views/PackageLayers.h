#pragma once
// The two popups of the shop family that show one package and buy it with E2L 140: the package
// detail (over the shop or another screen; it closes as it buys) and the novice offer (it stays and
// turns into a finished mark once bought). Also the content list that the discount panel shares.
#include "views/HallLayer.h"

#include "control/L2EProtocol.h"

#include <cstdint>
#include <string>

namespace eng::ui {
class ListView;
}

// Empties the list, then one "csb/shop/package_item.csb" row per content, at most capacity of them
// (the record's arrays hold no more whatever its count says).
void fillPackageContents(eng::ui::ListView* list, int count, int capacity, const std::string* icons,
                         const std::int32_t* amounts);

class PackageDetailLayer : public HallLayer {
    friend class HallLayer;

public:
    static PackageDetailLayer* create() { return createLayer<PackageDetailLayer>(); }
    // "SHOW_PACKAGE_DEATIL" (L2E 157).
    void setupView(const __L2E_SHOW_PACKAGE_DETAIL* msg);

    // While a detail popup exists, a purchase's refusal is its to show: the screens under it
    // (the shop, the novice offer) skip their own toast, so the player sees it once.
    [[nodiscard]] static bool showsPurchaseResult() { return s_alive > 0; }

    ~PackageDetailLayer() override;

private:
    PackageDetailLayer();
    static LayerFrame frame();
    bool buildView() override;

    std::int32_t m_itemId = 0;
    static inline int s_alive = 0;
};

class HallNoviceLayer : public HallLayer {
    friend class HallLayer;

public:
    static HallNoviceLayer* create() { return createLayer<HallNoviceLayer>(); }
    // "SHOW_HALL_NOVICE" (L2E 54).
    void setupView(const __L2E_SHOW_PACKAGE_DETAIL* msg);

private:
    HallNoviceLayer() : HallLayer(frame()) {}
    static LayerFrame frame();
    bool buildView() override;
    void showBought();
    void updateBuyResult(const __L2E_SHOW_PACKAGE_RESULT& msg);

    std::int32_t m_itemId = 0;
};
