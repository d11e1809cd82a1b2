#include "views/HallOpenings.h"

#include "widgets/StoryOverlays.h"
#include "control/L2EProtocol.h"
#include "views/ArenaMatchOppLayer.h"
#include "views/CampaignLayers.h"
#include "views/CampaignPanel.h"
#include "views/HallArenaLayer.h"
#include "views/HallArmsLayer.h"
#include "views/HallCastleLayer.h"
#include "views/HallDiscountLayer.h"
#include "views/HallHeroLayer.h"
#include "views/HallHolySwordLayer.h"
#include "views/HallLuckyLayer.h"
#include "views/HallPetLayer.h"
#include "views/HallPetOfferLayer.h"
#include "views/HallProvLayer.h"
#include "views/HallScene.h"
#include "views/HallShopLayer.h"
#include "views/HallTowerLayer.h"
#include "views/HallVIPLayer.h"
#include "views/PackageLayers.h"

namespace {

// The story dialogue box; it also frees the hall's buttons.
eng::Node* openDialog(const void* record) {
    DialogLayer* box = DialogLayer::create();
    if (box != nullptr) box->setupView(*static_cast<const __L2E_SHOW_DIALOG*>(record));
    HallScene::autoPopLayerId = 0;
    return box;
}

// The matching screen, only once a ticket is spent; it frees the hall's buttons too.
eng::Node* openArenaMatch(const void* record) {
    if (static_cast<const __L2E_ARENA_START_MATCH_OPP*>(record)->result != 0) return nullptr;
    HallScene::autoPopLayerId = 0;
    return ArenaMatchOppLayer::create();
}

}  // namespace

// One row per screen, each under its own comment line, so rows change apart.
const std::vector<HallOpening>& hallOpenings() {
    static const std::vector<HallOpening> rows = {
        // campaign chapters
        {"SHOW_BATTLE_CHAPTERS", &openLayer<BattleChapterLayer, __L2E_SHOW_BATTLE_CHAPTERS>},
        // chapter stages
        {"SHOW_CHAPTER", &openLayer<ChapterStagesLayer, __L2E_SHOW_CHAPTER_STAGES>},
        // stage card
        {"SHOW_STAGE", &openLayer<StageLayer, __L2E_SHOW_STAGE>},
        // abyss
        {"SHOW_HALL_ABYSS", &openLayer<HallAbyssLayer, __L2E_SHOW_HALL_ABYSS>},
        // hero and equipment
        {"SHOW_HALL_HERO", &openLayer<HallHeroLayer, __L2E_SHOW_HALL_HERO>},
        // castle
        {"SHOW_HALL_CASTLE", &openLayer<HallCastleLayer, __L2E_SHOW_HALL_CASTLE>},
        // pets
        {"SHOW_HALL_PET", &openLayer<HallPetLayer, __L2E_SHOW_HALL_PET>},
        // pet work offers
        {"SHOW_HALL_PET_OFFER", &openLayer<HallPetOfferLayer, __L2E_SHOW_HALL_PET_OFFER>},
        // holy swords
        {"SHOW_HALL_HOLY_SWORD", &openLayer<HallHolySwordLayer, __L2E_SHOW_HOLY_SWORD>},
        // arms
        {"SHOW_HALL_ARMS", &openLayer<HallArmsLayer, __L2E_SHOW_HALL_ARMS>},
        // tower
        {"SHOW_HALL_TOWER", openLayer<HallTowerLayer, __L2E_SHOW_HALL_TOWER>},
        // arena
        {"SHOW_HALL_ARENA", &openLayer<HallArenaLayer, __L2E_SHOW_HALL_ARENA>},
        // arena match: only with result (word 1) 0; the opener also sets HallScene::autoPopLayerId = 0
        {"ARENA_START_MATCH_OPP", &openArenaMatch},
        // proving ground
        {"SHOW_HALL_PROV", &openLayer<ProvLayer, __L2E_SHOW_HALL_PROV>},
        // lucky draw
        {"SHOW_HALL_LUCKY", &openLayer<HallLuckyLayer, __L2E_SHOW_HALL_LUCKY>},
        // shop
        {"SHOW_HALL_SHOP", &openLayer<HallShopLayer, __L2E_SHOW_HALL_SHOP>},
        // package detail
        {"SHOW_PACKAGE_DEATIL", &openLayer<PackageDetailLayer, __L2E_SHOW_PACKAGE_DETAIL>},
        // novice package
        {"SHOW_HALL_NOVICE", &openLayer<HallNoviceLayer, __L2E_SHOW_PACKAGE_DETAIL>},
        // discount
        {"SHOW_HALL_DISCOUNT", &openLayer<HallDiscountLayer, __L2E_SHOW_DISCOUNT>},
        // daily campaign panel, on its sign-in page
        {"SHOW_HALL_EVERYDAY", &openLayer<CampaignLayer, __L2E_SHOW_EVERYDAY>},
        // VIP
        {"SHOW_HALL_VIP", &openLayer<HallVIPLayer, __L2E_SHOW_VIP>},
        // story dialogue box (HallScene::autoPopLayerId = 0 too)
        {"SHOW_DIALOG", &openDialog},
    };
    return rows;
}
