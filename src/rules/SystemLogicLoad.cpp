/*
 * Brings every model from its config tables and save files into memory, one queued step at a time,
 * and then enters the hall. arrangeLoad sets the model pointers and queues the steps, load runs
 * them and reports progress, and onLoadFinish flushes the writes before it changes the state. The
 * steps share the models, and several read or change what an earlier one loaded, so their order
 * matters. Most saves go through readOrCreate; those whose first creation grants something use
 * readOrCreateFirstRun.
 */
#include "rules/SystemLogic.h"
#include "rules/RulesSupport.h"

// Loading of the player data in game state 1: arrangeLoad queues one step per model, load() runs
// one a frame, onLoadFinish() enters the hall. Also the first-run bonuses and the stored arena
// list built on the first start.

#include "control/ClientLogic.h"
#include "services/RandomName.h"
#include "data/Abyss.h"
#include "data/Account.h"
#include "data/Arena.h"
#include "data/Arms.h"
#include "data/Campaign.h"
#include "data/Chapter.h"
#include "data/Dialog.h"
#include "data/Equip.h"
#include "data/HolySword.h"
#include "data/Lucky.h"
#include "data/Pet.h"
#include "data/PetOffer.h"
#include "data/Plot.h"
#include "data/PlotMission.h"
#include "data/Proving.h"
#include "data/Shop.h"
#include "data/Tower.h"
#include "data/VIP.h"
#include "data/VIT.h"
#include "engine/io/FileUtils.h"

#include <cstdlib>
#include <map>
#include <vector>

namespace {

// The pattern of every save file at load: read it; when the model reports 0 (no file, or one it
// could not read) build the defaults and parse them. True when the model reported 0.
template <class Read, class MakeDefaults, class Parse>
bool readOrCreate(Read&& read, MakeDefaults&& makeDefaults, Parse&& parse) {
    // A non-zero result returns without calling parse, so the read function itself has to leave
    // the model filled. parse is only for the text that makeDefaults has just written.
    if (read() != 0) {
        return false;
    }
    makeDefaults();
    parse();
    return true;
}

// The same for a file whose creation grants a first-run bonus: true only when there was no file
// at all. A damaged file also reads as 0 but keeps its text, and must not pay the bonus again.
template <class Read, class SavedText, class MakeDefaults, class Parse>
bool readOrCreateFirstRun(Read&& read, SavedText&& savedText, MakeDefaults&& makeDefaults, Parse&& parse) {
    if (read() != 0) {
        return false;
    }
    // Has to be taken before makeDefaults replaces the text. No file leaves it empty and gives
    // true; a damaged file leaves its text and gives false, though both get the defaults.
    const bool missing = savedText().empty();
    makeDefaults();
    parse();
    return missing;
}

} // namespace

using rules::drawBelow;

void SystemLogic::arrangeLoad() {
    // All pointers are set before any step runs, because steps use each other's models; loadEquip,
    // for one, writes to m_account.
    m_account = Singleton<Account>::instance();
    m_equip = Singleton<Equip>::instance();
    m_vit = Singleton<VIT>::instance();
    m_pet = Singleton<Pet>::instance();
    m_petOffer = Singleton<PetOffer>::instance();
    m_holySword = Singleton<HolySword>::instance();
    m_arms = Singleton<Arms>::instance();
    m_proving = Singleton<Proving>::instance();
    m_abyss = Singleton<Abyss>::instance();
    m_tower = Singleton<Tower>::instance();
    m_randomName = Singleton<RandomName>::instance();
    m_arena = Singleton<Arena>::instance();
    m_plotMission = Singleton<PlotMission>::instance();
    m_plot = Singleton<Plot>::instance();
    m_dialog = Singleton<Dialog>::instance();
    m_campaign = Singleton<Campaign>::instance();
    m_lucky = Singleton<Lucky>::instance();
    m_shop = Singleton<Shop>::instance();
    m_vip = Singleton<VIP>::instance();

    // A loading entered again before the last one finished starts over instead of queueing a
    // second set of steps behind the first.
    Load::onLoadFinish();
    // loadAccount has to precede the equipment, pet, sword and arms steps, which add first-run
    // stats to the account, and most of which read its level, gold or fame for their hints.
    // loadArena follows the account, pets, swords and random names, since a first run builds its
    // robots from them. A new step belongs after whatever it reads.
    addStep(&SystemLogic::loadVIP);
    addStep(&SystemLogic::loadShop);
    addStep(&SystemLogic::loadLucky);
    addStep(&SystemLogic::loadAccount);
    addStep(&SystemLogic::loadEquip);
    addStep(&SystemLogic::loadVIT);
    addStep(&SystemLogic::loadPet);
    addStep(&SystemLogic::loadPetOffer);
    addStep(&SystemLogic::loadHolySword);
    addStep(&SystemLogic::loadArms);
    addStep(&SystemLogic::loadProving);
    addStep(&SystemLogic::loadAbyss);
    addStep(&SystemLogic::loadTower);
    addStep(&SystemLogic::loadRandomNames);
    addStep(&SystemLogic::loadArena);
    addStep(&SystemLogic::loadPlotMission);
    addStep(&SystemLogic::loadCampaign);

    L2EMessage msg{.id = 3};
    Singleton<ClientLogic>::instance()->pass2Engine(&msg);
}

void SystemLogic::load() {
    const int total = stepCount();
    const int done = Load::load();
    // The value -1 means loading is over; that call sends no progress record and goes on to the
    // hall.
    if (done == -1) {
        onLoadFinish();
        return;
    }
    __L2E_UPDATE_LOAD msg{.id = 4, .flag = 0, .done = done, .total = total};
    Singleton<ClientLogic>::instance()->pass2Engine(&msg);
}

void SystemLogic::onLoadFinish() {
    // Lets HallIn open the sign-in page by itself once after this load.
    m_everydayShow = 1;
    // The qualified name calls the base class; the plain name would call this method again without
    // end.
    Load::onLoadFinish();
    eng::flushPendingWrites();  // everything the load steps built is on disk before the hall
    Singleton<ClientLogic>::instance()->ChangeState(E_GAME_STATE(4));
}

// Config tables are read before the save, here and in the later steps, so that they are present
// when defaults are built and parsed. The result of readOrCreate is dropped because a first run
// grants nothing here.
void SystemLogic::loadVIP() {
    m_vip->readVIPConfig();
    m_vip->readVIPPackageConfig();
    readOrCreate([&] { return m_vip->readJson(); }, [&] { m_vip->save2EmptyCoreStr(); },
                 [&] { m_vip->parseJson(); });
}

void SystemLogic::loadShop() {
    m_shop->readShopConfig();
    m_shop->readPackageConfig();
    // A first run starts the discount's timer chain; later runs carry it on through the saved
    // timed events.
    if (readOrCreateFirstRun([&] { return m_shop->readJson(); }, [&] { return m_shop->getCoreStr(); },
                             [&] { m_shop->save2EmptyCoreStr(); }, [&] { m_shop->parseJson(); })) {
        // This step runs before loadAccount, so openDiscount cannot count on account data being
        // loaded. A damaged save does not get here, so it starts no second timer chain.
        openDiscount();
    }
}

void SystemLogic::loadLucky() {
    m_lucky->readLuckyConfig();
    readOrCreate([&] { return m_lucky->readJson(); }, [&] { m_lucky->save2EmptyJson(); },
                 [&] { m_lucky->parseJson(); });
    m_lucky->readThres();
    m_lucky->checkTip();
}

void SystemLogic::loadAccount() {
    m_account->readUnlockConfigFile();
    m_account->readJobConfigFile();
    m_account->readUplevelConfigFile();
    // The account is kept in three saves, core, unlocks and jobs, each rebuilt separately. A
    // damaged unlock file resets the unlocks and leaves the core data as they were.
    readOrCreate([&] { return m_account->readJson(); }, [&] { m_account->save2EmptyCoreStr(); },
                 [&] { m_account->parseJson(); });
    readOrCreate([&] { return m_account->readUnlockJson(); }, [&] { m_account->save2EmptyUnlockStr(); },
                 [&] { m_account->parseUnlockJson(); });
    readOrCreate([&] { return m_account->readJobJson(); }, [&] { m_account->save2EmptyJobStr(); },
                 [&] { m_account->parseJobJson(); });
}

void SystemLogic::loadEquip() {
    m_equip->readEquipItemConfigFile();
    m_equip->readEquipLevelConfigFile();
    m_equip->readEquipConfigFile();
    readOrCreate([&] { return m_equip->readItemJson(); }, [&] { m_equip->save2EmptyItemStr(); },
                 [&] { m_equip->parseItemJson(); });
    const bool firstRun = readOrCreateFirstRun([&] { return m_equip->readJson(); }, [&] { return m_equip->getCoreStr(); },
                                               [&] { m_equip->save2EmptyCoreStr(); }, [&] { m_equip->parseJson(); });
    if (firstRun) {
        // The totals of the starting equipment are added to the new account once. Later launches
        // must skip this, or the same equipment would be counted again at each start. Only the
        // core save decides it; the result for the item file is not used.
        m_account->changeHp(m_equip->getTotalHp());
        m_account->changeAttack(m_equip->getTotalAttack());
        m_account->changeDefence(m_equip->getTotalDefence());
    }
    m_equip->checkTip(m_account->getData().level);
}

void SystemLogic::loadVIT() {
    readOrCreate([&] { return m_vit->readJson(); }, [&] { m_vit->save2EmptyCoreStr(); },
                 [&] { m_vit->parseJson(); });
}

void SystemLogic::loadPet() {
    m_pet->readPetConfigFile();
    m_pet->readLevelConfigFile();
    readOrCreate([&] { return m_pet->readPetJson(); }, [&] { m_pet->save2EmptyPetStr(); },
                 [&] { m_pet->parsePetJson(); });
    const bool firstRun = readOrCreateFirstRun([&] { return m_pet->readJson(); }, [&] { return m_pet->getCoreStr(); },
                                               [&] { m_pet->save2EmptyCoreStr(); }, [&] { m_pet->parseJson(); });
    if (firstRun) {
        const auto info = m_pet->getInfo();
        m_account->changeHp(info.hp);
        m_account->changeAttack(info.attack);
        m_account->changeDefence(info.defence);
    }
    m_pet->checkTip();
}

void SystemLogic::loadPetOffer() {
    m_petOffer->readConfig();
    readOrCreate([&] { return m_petOffer->readBoardJson(); }, [&] { m_petOffer->save2EmptyBoardStr(); },
                 [&] { m_petOffer->parseBoardJson(); });
    readOrCreate([&] { return m_petOffer->readWorkJson(); }, [&] { m_petOffer->save2EmptyWorkStr(); },
                 [&] { m_petOffer->parseWorkJson(); });
    m_petOffer->checkTip();
}

void SystemLogic::loadHolySword() {
    m_holySword->readSwordConfigFile();
    m_holySword->readLevelConfigFile();
    readOrCreate([&] { return m_holySword->readInfoJson(); }, [&] { m_holySword->save2EmptyCoreStr(); },
                 [&] { m_holySword->parseInfoJson(); });
    // The sword list decides the first run here, not the info save read above, so a lost info file
    // alone pays no bonus.
    const bool firstRun = readOrCreateFirstRun(
        [&] { return m_holySword->readSwordsJson(); }, [&] { return m_holySword->getSwordsStr(); },
        [&] { m_holySword->save2EmptySwordsStr(); }, [&] { m_holySword->parseSwordsJson(); });
    if (firstRun) {
        // Sword 1 is unlocked before it becomes the fight sword, which keeps the rule that the
        // fight sword is an unlocked one. getInfo follows both calls, so the account receives the
        // totals as they stand after the unlock.
        m_holySword->unlockAndSave(1);
        m_holySword->setFightSword(1);
        const auto info = m_holySword->getInfo();
        m_account->changeHp(info.hp);
        m_account->changeAttack(info.attack);
        m_account->changeDefence(info.defence);
    }
    m_holySword->checkTip(m_account->getData().gold);
}

void SystemLogic::loadArms() {
    m_arms->readArmsConfigFile();
    m_arms->readLevelConfigFile();
    m_arms->readGemConfigFile();
    readOrCreate([&] { return m_arms->readGemJson(); }, [&] { m_arms->save2EmptyGemStr(); },
                 [&] { m_arms->parseGemJson(); });
    const bool firstRun = readOrCreateFirstRun([&] { return m_arms->readCoreJson(); }, [&] { return m_arms->getCoreStr(); },
                                               [&] { m_arms->save2EmptyCoreStr(); }, [&] { m_arms->parseCoreJson(); });
    if (firstRun) {
        m_account->changeHp(m_arms->getTotalHp());
        m_account->changeAttack(m_arms->getTotalAttack());
        m_account->changeDefence(m_arms->getTotalDefence());
        // Of the four first-run bonuses, equipment, pets, holy swords and arms, this is the only
        // one that also raises crit and decrit.
        m_account->changeCrit(m_arms->getTotalCrit());
        m_account->changeDeCrit(m_arms->getTotalDecrit());
    }
    m_arms->checkTip(m_account->getData().fame);
}

void SystemLogic::loadProving() {
    m_proving->readProvConfigFile();
    readOrCreate([&] { return m_proving->readCoreJson(); }, [&] { m_proving->save2EmptyCoreStr(); },
                 [&] { m_proving->parseCoreJson(); });
    readOrCreate([&] { return m_proving->readFighterJson(); }, [&] { m_proving->save2EmptyFighterStr(); },
                 [&] { m_proving->parseFighterJson(); });
    // The fighter map just parsed is kept: emptying it here would make the next pushPet append
    // every saved fighter again, healed, at each launch.
}

void SystemLogic::loadAbyss() {
    m_abyss->readAbyssConfigFile();
    Singleton<Chapter>::instance()->readStageConfig(100);
    readOrCreate([&] { return m_abyss->readJson(); }, [&] { m_abyss->save2EmptyCoreStr(); },
                 [&] { m_abyss->parseJson(); });
}

void SystemLogic::loadTower() {
    m_tower->readTowerConfigFile();
    Singleton<Chapter>::instance()->readStageConfig(200);
    readOrCreate([&] { return m_tower->readJson(); }, [&] { m_tower->save2EmptyCoreStr(); },
                 [&] { m_tower->parseJson(); });
}

// Must run before loadArena, whose first run draws a name for each robot.
void SystemLogic::loadRandomNames() { m_randomName->readPart1Config(); }

void SystemLogic::loadArena() {
    m_arena->readRobotConfig();
    m_arena->readDivisionConfig();
    // Robots are created only when no list could be read; otherwise the saved opponents are kept.
    // initArenaTopRobot has to fill the arena before save2EmptyRobotStr writes the text that
    // parseRobotJson then reads back.
    readOrCreate([&] { return m_arena->readRobotJson(); },
                 [&] {
                     initArenaTopRobot();
                     m_arena->save2EmptyRobotStr();
                 },
                 [&] { m_arena->parseRobotJson(); });
    readOrCreate([&] { return m_arena->readJson(); }, [&] { m_arena->save2EmptyCoreStr(); },
                 [&] { m_arena->parseJson(); });
}

void SystemLogic::loadPlotMission() {
    m_plotMission->readConfig();
    m_plotMission->readNPCConfig();
    readOrCreate([&] { return m_plotMission->readJson(); }, [&] { m_plotMission->save2EmptyCoreStr(); },
                 [&] { m_plotMission->parseJson(); });
}

void SystemLogic::loadCampaign() {
    m_campaign->readEverydayConfig();
    m_campaign->readActiveMissionConfig();
    m_campaign->readActiveBoxConfig();
    m_campaign->readBoundMissionConfig();
    m_campaign->readBoundPackageConfig();
    readOrCreate([&] { return m_campaign->readCampaignJson(); }, [&] { m_campaign->save2EmptyCampaignJson(); },
                 [&] { m_campaign->parseCampaignJson(); });
    readOrCreate([&] { return m_campaign->readActiveJson(); }, [&] { m_campaign->save2EmptyActiveJson(); },
                 [&] { m_campaign->parseActiveJson(); });
    readOrCreate([&] { return m_campaign->readMissionJson(); }, [&] { m_campaign->save2EmptyMissionJson(); },
                 [&] { m_campaign->parseMissionJson(); });
    // Comes after all three campaign saves, so that the hint does not rest on half-loaded data.
    m_campaign->checkTip();
}

// Creates one robot for each config row, with the stats that come from the row's hero level, sword
// levels and pets. The sums are local and the account, swords and pets are only read; the arena
// receives the result. Pets, names and jobs are drawn at random, so two runs can give different
// lists.
void SystemLogic::initArenaTopRobot() {
    Account* account = Singleton<Account>::instance();
    HolySword* swords = Singleton<HolySword>::instance();
    Pet* pets = Singleton<Pet>::instance();
    Arena* arena = Singleton<Arena>::instance();
    const int swordRows = static_cast<int>(swords->swordConfigMap.size());
    const int jobRows = static_cast<int>(account->jobConfigMap.size());

    for (const auto& [rowId, row] : arena->robotConfigMap) {
        // A new hero's stats, then every level, sword level and pet level the row stands for.
        int hp = 720, attack = 24, defence = 16, crit = 0, decrit = 0;
        // Starts at 2 because the numbers above already stand for level 1: a row of level 3 adds
        // the table rows 2 and 3. Levels missing from the table are skipped.
        for (int level = 2; level <= row.level; ++level) {
            const auto it = account->uplevelConfigMap.find(level);
            if (it == account->uplevelConfigMap.end()) continue;
            hp += it->second.hp;
            attack += it->second.attack;
            defence += it->second.defence;
            crit += it->second.crit;
            decrit += it->second.de_crit;
        }

        const int swordLevels = row.holy_sword_level;
        // Each sword takes ten levels before the next begins. 23 sword levels give 23 / 10 + 1 =
        // 3, so sword 3 is the highest; exactly 20 also gives 3, a third sword still without
        // levels. The cap keeps the result within the table.
        const int maxSword = std::min(swordLevels / 10 + 1, swordRows);
        for (int i = 0; i < swordLevels; ++i) {
            // Turns the running count into sword and level: i = 0 is sword 1 level 1, i = 22 is
            // sword 3 level 3. Ids missing from the table add nothing.
            const int levelId = swords->getLevelId(i / 10 + 1, i % 10 + 1);
            const auto it = swords->levelConfigMap.find(levelId);
            if (it == swords->levelConfigMap.end()) continue;
            hp += it->second.hp;
            attack += it->second.attack;
            defence += it->second.defence;
        }

        std::map<int, int> chosen;  // pet id -> level
        for (int quality = 1; quality <= 5; ++quality) {
            std::vector<int> ids;
            pets->getPetsWithQuality(quality, ids);
            const int n = static_cast<int>(ids.size());
            // Keeps n = 0 away from drawBelow and from the remainder by n below.
            if (n == 0) continue;
            const int start = drawBelow(n);
            const int count = row.pet_count[quality - 1];
            for (int k = 0; k < count; ++k) {
                // Takes neighbours from a random start and wraps at the end: with 4 pets, start 3
                // and count 2, indexes 3 and 0 are used. The pets differ as long as count is not
                // above n.
                const int petId = ids[(start + k) % n];
                // Only stars 1 and 2 exist per quality; a third pet reads as a missing key.
                const int star = k < 2 ? row.pet_star[(quality - 1) * 2 + k] : 0;
                // pet_star holds two values per quality, so the second pet of quality 3 reads
                // index 2 * 2 + 1 = 5. A value of 0 still lists the pet, but the loop below adds
                // no stats for it.
                chosen[petId] = star;
                for (int level = 1; level <= star; ++level) {
                    const auto it = pets->levelConfigMap.find(pets->getLevelId(quality, level));
                    if (it == pets->levelConfigMap.end()) continue;
                    hp += it->second.hp;
                    attack += it->second.attack;
                    defence += it->second.defence;
                }
            }
        }

        const std::string name = Singleton<RandomName>::instance()->getRandomName();
        // drawBelow counts from 0 and jobs from 1, so 3 job rows give a job from 1 to 3.
        const int job = drawBelow(jobRows) + 1;
        arena->addRobot(rowId, maxSword, chosen, name, job, hp, attack, defence, crit, decrit);
    }
}
