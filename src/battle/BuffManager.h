#pragma once
// The running buffs of one fighter (a child node of it) and the immunity counters against
// debuff types.
#include "battle/Buff.h"
#include "services/GameReader.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <map>

class BuffManager : public eng::Node {
public:
    static constexpr const char* kBuffFile = "data/tarpu_buff.json";

    static BuffManager* create();
    bool init() override;

    // 0 refused, 1 added, 2 replaced a running buff of the same id.
    int addBuff(int id, BuffHandler apply, BuffHandler remove);
    // Ends the running buff of that id (its remove handler runs when it is valid) and adds a new
    // one in its place.
    void replaceBuff(int id, const rapidjson::Value& document, BuffHandler apply, BuffHandler remove);
    // Removes the buff node and its entry; nothing when it is not there.
    void removeBuff(int id);
    void removeImmu(int id);
    void removeAllBuff();

    [[nodiscard]] Buff* getBuff(int id) const;
    [[nodiscard]] const std::map<int, eng::RefPtr<Buff>>& getBuffs() const { return m_buffs; }
    [[nodiscard]] int getImmuCount(int type) const;

    // The table's type, target kind and debuff flag of a buff id (0 / false when unknown).
    [[nodiscard]] static int typeOf(int id);
    [[nodiscard]] static int targetOf(int id);
    [[nodiscard]] static bool isDebuff(int id);
    [[nodiscard]] static const rapidjson::Value* rowOf(int id);
    static void initIdTable();

    static GameReader::IdTable idTable;
    static std::map<int, int> typeTable;
    static std::map<int, int> targetTable;
    static std::map<int, bool> deBuffTable;

protected:
    BuffManager() = default;

private:
    int addNew(int id, const rapidjson::Value& document, BuffHandler apply, BuffHandler remove);
    // Ends every running debuff (of one type, or of all when type is 0).
    void endDebuffs(int type);

    std::map<int, eng::RefPtr<Buff>> m_buffs;
    std::map<int, int> m_immuCounts;
};
