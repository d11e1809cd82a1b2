// The loading of every player-data model from a damaged save. An input is "<file name>\n<JSON>":
// the JSON is written as that save file through the game's own encoder (a name that is no save
// file picks one by its bytes), then the model's load step runs as the loading runs it, and one
// change of that model follows. Every other file holds what a new game writes (restored before
// each input). The save rules are checked after the frame: a file whose text does not decode as
// its kind (an object or an array, as the new game wrote it) is left byte-identical (but for the
// timer's, which is rebuilt), and every file written decodes as its kind.
#include "FuzzSupport.h"
#include "app/GameWiring.h"
#include "control/ClientLogic.h"
#include "control/GameTime.h"
#include "services/Singleton.h"
#include "data/Abyss.h"
#include "data/Account.h"
#include "data/Arena.h"
#include "data/Arms.h"
#include "data/Campaign.h"
#include "data/Chapter.h"
#include "data/Equip.h"
#include "data/HolySword.h"
#include "data/Lucky.h"
#include "data/Pet.h"
#include "data/PetOffer.h"
#include "data/PlotMission.h"
#include "data/Proving.h"
#include "data/Shop.h"
#include "data/Tower.h"
#include "data/VIP.h"
#include "data/VIT.h"
#include "rules/SystemLogic.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct Entry {
    const char* file;
    std::function<void()> load;    // the model's load step
    std::function<void()> change;  // one change of that model
};

template <class M>
M* the() {
    return Singleton<M>::instance();
}

SystemLogic* rules() { return Singleton<SystemLogic>::instance(); }

const std::vector<Entry>& entries() {
    auto step = [](void (SystemLogic::*load)()) { return [load] { (rules()->*load)(); }; };
    static const std::vector<Entry> list = {
        {"account.json", step(&SystemLogic::loadAccount), [] { the<Account>()->changeGold(-7); }},
        {"unlock.json", step(&SystemLogic::loadAccount), [] { the<Account>()->changeGold(9); }},
        {"job.json", step(&SystemLogic::loadAccount), [] { the<Account>()->changeGold(1); }},
        {"abyss_info.json", step(&SystemLogic::loadAbyss), [] { (void)the<Abyss>()->resetAbyss(1); }},
        {"arena_info.json", step(&SystemLogic::loadArena), [] { (void)the<Arena>()->win(); }},
        {"arena_robot_info.json", step(&SystemLogic::loadArena), [] { (void)the<Arena>()->startFight(); }},
        {"arms_info.json", step(&SystemLogic::loadArms), [] { (void)the<Arms>()->uplevelArms(1); }},
        {"gem_info.json", step(&SystemLogic::loadArms), [] { (void)the<Arms>()->uplevelArms(2); }},
        {"campaign.json", step(&SystemLogic::loadCampaign), [] { (void)the<Campaign>()->takeBoundMissionReward(1); }},
        {"active_mission.json", step(&SystemLogic::loadCampaign), [] { (void)the<Campaign>()->takeBoundMissionReward(4); }},
        {"bound_mission.json", step(&SystemLogic::loadCampaign), [] { (void)the<Campaign>()->takeBoundMissionReward(1); }},
        {"chapter.json", [] { (void)the<Chapter>()->readJson(); }, [] { (void)the<Chapter>()->enterChapter(1); }},
        {"chapter1.json", [] { (void)the<Chapter>()->readJson(); }, [] { (void)the<Chapter>()->enterChapter(1); }},
        {"equip.json", step(&SystemLogic::loadEquip), [] { (void)the<Equip>()->uplevel(1); }},
        {"equip_item.json", step(&SystemLogic::loadEquip), [] { (void)the<Equip>()->upgrade(2); }},
        {"holy_sword_info.json", step(&SystemLogic::loadHolySword), [] { (void)the<HolySword>()->uplevel(1); }},
        {"holy_swords.json", step(&SystemLogic::loadHolySword), [] { (void)the<HolySword>()->uplevel(2); }},
        {"lucky_info.json", step(&SystemLogic::loadLucky), [] { the<Lucky>()->resetNormalThres(); }},
        {"lucky_normal_thres.json", step(&SystemLogic::loadLucky), [] { the<Lucky>()->resetNormalThres(); }},
        {"lucky_special_thres.json", step(&SystemLogic::loadLucky), [] { the<Lucky>()->resetSpecialThres(); }},
        {"pet_info.json", step(&SystemLogic::loadPet), [] { (void)the<Pet>()->addFightPet(1); }},
        {"pets.json", step(&SystemLogic::loadPet), [] { (void)the<Pet>()->addFightPet(2); }},
        {"pet_board_offer.json", step(&SystemLogic::loadPetOffer), [] { the<PetOffer>()->randOffers(); }},
        {"pet_work_offer.json", step(&SystemLogic::loadPetOffer), [] { the<PetOffer>()->randOffers(); }},
        {"plot_mission_info.json", step(&SystemLogic::loadPlotMission), [] { (void)the<PlotMission>()->completeMission(1); }},
        {"prov_info.json", step(&SystemLogic::loadProving), [] { (void)the<Proving>()->refreshProv(); }},
        {"prov_fighter.json", step(&SystemLogic::loadProving), [] { (void)the<Proving>()->resetProv(); }},
        {"shop_info.json", step(&SystemLogic::loadShop), [] { the<Shop>()->recharge(1); }},
        {"tower_info.json", step(&SystemLogic::loadTower), [] { (void)the<Tower>()->refreshTower(); }},
        {"vip_info.json", step(&SystemLogic::loadVIP), [] { (void)the<VIP>()->takeBound(); }},
        {"VIT.json", step(&SystemLogic::loadVIT), [] { (void)the<VIT>()->useVIT(3); }},
        {"flag_time.json", [] { the<GameTime>()->readFlagJson(); }, [] { (void)the<GameTime>()->save2FlagJson(); }},
    };
    return list;
}

// The files a new game writes, by name.
std::map<std::string, std::string>& newGame() {
    static std::map<std::string, std::string> files;
    return files;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The JSON kind a save file holds, as the new game wrote it.
std::map<std::string, bool>& isObject() {
    static std::map<std::string, bool> kinds;
    return kinds;
}

bool decodesAsItsKind(const std::string& name, const std::string& stored) {
    eng::json::Document doc;
    if (!eng::json::parse(doc, decode(stored))) return false;
    auto kind = isObject().find(name);
    return kind == isObject().end() || (kind->second ? doc.IsObject() : doc.IsArray());
}

void restoreNewGame() {
    const fs::path dir = fuzzsupport::scratchDir();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (!newGame().count(e.path().filename().string())) fs::remove(e.path(), ec);
    }
    for (const auto& [name, content] : newGame()) std::ofstream(dir / name, std::ios::binary) << content;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::setUpEngine();
    wireGame();  // the loading's end enters the hall through the controller, as in the program
    // Nothing reaches the views or the timer: only the models are under test.
    Singleton<ClientLogic>::instance()->setOutgoingHook([](const char*, const void*) { return true; });
    SystemLogic* logic = rules();
    logic->arrangeLoad();
    for (int step = 0; step < logic->stepCount(); ++step) logic->load();
    the<GameTime>()->readFlagJson();
    eng::Director::getInstance().mainLoop();  // the frame's end writes what is queued
    for (const auto& e : fs::directory_iterator(fuzzsupport::scratchDir()))
        newGame()[e.path().filename().string()] = slurp(e.path());
    for (const auto& [name, stored] : newGame()) {
        eng::json::Document doc;
        if (eng::json::parse(doc, decode(stored))) isObject()[name] = doc.IsObject();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [name, json] = fuzzsupport::namedInput(data, size);
    const Entry* entry = nullptr;
    for (const Entry& e : entries()) {
        if (name == e.file) entry = &e;
    }
    if (!entry) entry = &entries()[std::hash<std::string>{}(name) % entries().size()];
    restoreNewGame();
    const fs::path dir = fuzzsupport::scratchDir();
    const std::string damaged = encode(json);
    std::ofstream(dir / entry->file, std::ios::binary) << damaged;
    entry->load();
    entry->change();
    eng::Director::getInstance().mainLoop();

    const bool readable = decodesAsItsKind(entry->file, damaged);
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string file = e.path().filename().string();
        const std::string now = slurp(e.path());
        const std::string before = file == entry->file ? damaged : newGame().count(file) ? newGame()[file] : std::string();
        if (file == entry->file && !readable) {
            // A save the game cannot read was replaced; an empty one held nothing to lose. The
            // timer's file is the exception: a damaged one starts empty and is rewritten with the
            // standing events.
            if (!json.empty() && file != "flag_time.json" && now != damaged) __builtin_trap();
            continue;
        }
        if (now != before && !decodesAsItsKind(file, now)) __builtin_trap();  // a write that does not decode
    }
    return 0;
}
