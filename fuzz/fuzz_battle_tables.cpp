// The battle's tables. An input is "<table>\n<JSON>": the JSON stands in for that table of data/
// (a name that is no battle table picks one by its bytes), the others are the sample ones. Then,
// as a battle does: fighters are read and their skill chains built (skills, skill tags, the
// distances), bullets, buffs and colossus skills read, and stages read with their waves run,
// their teams sent and killed and the next waves started.
#include "BattleFuzzSupport.h"
#include "battle/BlackColossus.h"
#include "battle/Buff.h"
#include "control/ClientLogic.h"
#include "control/L2EProtocol.h"
#include "services/Singleton.h"

#include <cstring>
#include <set>

namespace {

using battlefuzz::firstIds;

std::set<int>& sentTeams() {
    static std::set<int> teams;
    return teams;
}

void fighters() {
    for (int id : firstIds(BlackActor::kFighterFile, "ID", 6)) {
        BlackActor r;
        if (r.readFile(id, BlackActor::kFighterFile) == 0) continue;
        const int pets[3] = {r.getSkillAID(), r.getSkillBID(), id};
        r.initSkills(r.getSkillSPID(), pets);
        r.calSkillDis();
        BlackColossus colossus;
        colossus.readColossus(id, Colossus::kClsSkillFile);
        r.initClsSelSkill(colossus);
    }
}

void bulletsAndBuffs() {
    for (int id : firstIds(BulletManager::kBulletFile, "ID", 6)) {
        __CREATE_BULLET_CMD cmd;
        (void)BulletManager::readFile(id, BulletManager::kBulletFile, cmd);
    }
    BuffManager::initIdTable();
    const rapidjson::Document* doc = GameReader::getDocInstance(BuffManager::kBuffFile);
    for (int id : firstIds(BuffManager::kBuffFile, "ID", 6)) {
        (void)BuffManager::typeOf(id);
        auto row = BuffManager::idTable.find(id);
        if (!doc || row == BuffManager::idTable.end()) continue;
        Buff* buff = Buff::create();
        if (!buff) continue;
        eng::RefPtr<Buff> keep(buff);
        (void)buff->initData(row->second, *doc);
    }
}

void stages() {
    BattleField* field = Singleton<BattleField>::instance();
    for (int stage : firstIds(BattleField::kFile, "id", 3)) {
        if (field->readBattle(stage) == 0) continue;
        if (field->load1stMonsterWave() == 0) continue;
        for (int wave = 0; wave < 4; ++wave) {
            sentTeams().clear();
            for (int frame = 0; frame < 6; ++frame) field->update(0.5f);
            MonsterWave* w = field->getCurrMonsterWave();
            // Every monster sent dies, as the fight reports it.
            for (int team : std::set<int>(sentTeams()))
                for (int n = 0; n < 8; ++n) (void)w->someOneDead(team);
            const int next = field->getNextWaveId();
            if (next == 0) break;
            field->change2Wave(next);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::setUpEngine();
    Singleton<ClientLogic>::instance()->setOutgoingHook([](const char* family, const void* msg) {
        int id = 0;
        std::memcpy(&id, msg, sizeof id);
        if (std::strcmp(family, "L2E") == 0 && id == 12) {
            for (const TeamMate& m : static_cast<const __L2E_SETUP_MONSTER_TEAM*>(msg)->mates) sentTeams().insert(m.teamId);
        }
        return true;  // nothing reaches a scene
    });
    battlefuzz::loadSampleTables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const battlefuzz::SwappedTable table(data, size);
    fighters();
    bulletsAndBuffs();
    stages();
    return 0;
}
