/*
 * Spawns, lists and removes the actors of the battle, driven by custom events and by direct calls.
 * A spawned actor becomes a child of the layer and an entry in a list that holds a reference, so
 * removal has to undo both. The lists also decide who fights whom: a fighter's enemies are picked
 * from the hero, witness or monster list. The opponent's data must have arrived through
 * setupOpponent before its monster is spawned, because addMonster copies it, and the hero should
 * be set before monsters so that they can be turned and given their enemies.
 */
#include "battle/ActorLayer.h"

#include "battle/BlackActor.h"
#include "battle/BuffManager.h"
#include "battle/Bullet.h"
#include "battle/FightActor.h"
#include "battle/Gear.h"
#include "battle/HitEffectLayer.h"
#include "battle/Monster.h"
#include "battle/PlotCommands.h"
#include "control/ClientLogic.h"
#include "control/E2LProtocol.h"
#include "control/L2EProtocol.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <new>

namespace {

eng::EventDispatcher& dispatcher() { return eng::Director::getInstance().getEventDispatcher(); }

// The user data is an untyped pointer, so T must be the very struct dispatched under that event
// name. A missing event gives null, which the handlers turn away.
template <typename T>
const T* recordOf(eng::EventCustom* event) {
    return event ? static_cast<const T*>(event->getUserData()) : nullptr;
}

// Erases the first entry holding p; false when none does.
template <typename T, typename U>
bool eraseFirst(std::vector<eng::RefPtr<T>>& list, const U* p) {
    // Compares addresses, so a pointer to a derived type finds its entry in a list of the base
    // type.
    auto it = std::find_if(list.begin(), list.end(), [p](const eng::RefPtr<T>& e) { return e.get() == p; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

} // namespace

ActorLayer* ActorLayer::create() {
    auto* l = new (std::nothrow) ActorLayer();
    return eng::finishCreate(l, l && l->init());
}

ActorLayer::~ActorLayer() {
    // The listeners capture this and must go before the layer does. When the director no longer
    // exists there is no dispatcher left to take them from.
    if (auto* d = eng::Director::peekInstance()) {
        auto& e = d->getEventDispatcher();
        for (eng::ListenerId id : {m_teamListener, m_bulletListener, m_addNpcListener, m_removeNpcListener})
            e.removeEventListener(id);
    }
}

bool ActorLayer::init() {
    if (!eng::Layer::init()) return false;
    m_pause = false;
    m_plotPause = false;
    m_showMonster = nullptr;
    m_witness = nullptr;
    m_heroes.clear();
    m_npcs.clear();
    return true;
}

void ActorLayer::onEnter() {
    eng::Layer::onEnter();
    auto& d = dispatcher();
    // Leaving the stage keeps these four listeners, so a second entry must not register them
    // again: one event would then spawn its actors twice.
    if (!d.hasListener(m_teamListener))
        m_teamListener = d.addCustomEventListener("SETUP_MONSTER_TEAM", [this](eng::EventCustom* e) { sendMonsterTeam(e); }, -1);
    if (!d.hasListener(m_bulletListener))
        m_bulletListener = d.addCustomEventListener("CREATE_BULLET", [this](eng::EventCustom* e) { createBullet(e); }, -1);
    if (!d.hasListener(m_addNpcListener))
        m_addNpcListener = d.addCustomEventListener("ADD_NPC", [this](eng::EventCustom* e) { addNPC(e); }, -1);
    if (!d.hasListener(m_removeNpcListener))
        m_removeNpcListener = d.addCustomEventListener("REMOVE_NPC", [this](eng::EventCustom* e) { removeNPC(e); }, -1);
}

void ActorLayer::onExit() {
    // The hurt listeners are registered by event name; the fighters stay listed until the
    // layer goes, but no hit may reach them once the battle has left the stage.
    for (const auto* list : {&m_heroes, &m_witnesses, &m_monsters, &m_gears})
        for (const auto& f : *list) f->removeHurtListener();
    eng::Layer::onExit();
}

void ActorLayer::setHero(FightActor* hero) {
    // The plain pointer lives by the reference in the list. A null clears the pointer but leaves
    // earlier list entries in place.
    m_hero = hero;
    if (hero) m_heroes.emplace_back(hero);
}

void ActorLayer::setWitness(FightActor* witness) {
    m_witness = witness;
    if (witness) m_witnesses.emplace_back(witness);
}

void ActorLayer::setupOpponent(eng::EventCustom* event) {
    // The values are copied out because they are needed later, when addMonster sets up the
    // opponent, and the record belongs to the sender.
    const auto* msg = recordOf<__L2E_SETUP_OPPONENT>(event);
    if (!msg) return;
    m_oppRobot.name = msg->name;
    m_oppRobot.job = msg->job;
    m_oppRobot.fighterId = msg->fighterId;
    m_oppRobot.holySwordId = msg->holySwordFighterId;
    for (int i = 0; i < kBattlePets; ++i) m_oppRobot.petIds[i] = msg->petFighterIds[i];
    m_oppRobot.hp = msg->hp;
    m_oppRobot.attack = msg->attack;
    m_oppRobot.defence = msg->defence;
    m_oppRobot.crit = msg->crit;
    m_oppRobot.decrit = msg->deCrit;
}

void ActorLayer::setPlotPause(bool v) {
    m_plotPause = v;
    for (const auto& m : m_monsters) m->setPlotPause(v);
    if (m_hero) m_hero->setPlotPause(v);
}

Monster* ActorLayer::getMonsterWithTeamId(int team) const {
    for (const auto& f : m_monsters) {
        // The list is typed for fighters in general, so entries that are not a Monster are passed
        // over.
        auto* m = dynamic_cast<Monster*>(f.get());
        if (m && m->getTeamId() == team) return m;
    }
    return nullptr;
}

void ActorLayer::appendMonster(FightActor* monster) {
    if (monster) m_monsters.emplace_back(monster);
}

void ActorLayer::monsterView2Hero(FightActor* actor) {
    if (!actor) return;
    const auto& list = m_witnesses.empty() ? m_heroes : m_witnesses;
    // A snapshot of the list as it stands, dying members included. Later changes to the list do
    // not reach the fighter until this is called again.
    std::vector<FightActor*> enemies;
    enemies.reserve(list.size());
    for (const auto& f : list) enemies.push_back(f.get());
    actor->setEnemiesVec(enemies);
}

std::vector<FightActor*> ActorLayer::findEnemies(FightActor* actor) const {
    const std::vector<eng::RefPtr<FightActor>>* list = &m_heroes;
    if (!m_witnesses.empty()) list = &m_witnesses;
    // Tested last so that it overrides the witness choice. With a witness listed, a monster is
    // given the witness and not the hero, while the hero still gets the monsters.
    if (actor && actor->getKind() == FighterKind::Hero) list = &m_monsters;
    std::vector<FightActor*> out;
    for (const auto& f : *list)
        if (!f->getDying() && !f->getDieLie()) out.push_back(f.get());
    return out;
}

void ActorLayer::addActorHitEffect(FightActor* actor) {
    // Before fillHitEffect there is no layer to hang this on; fighters added that early get theirs
    // when fillHitEffect walks the children.
    if (!actor || !m_hitEffectLayer) return;
    eng::Layer* layer = eng::Layer::create();
    layer->setPosition(actor->getPosition());
    actor->setHurtEffectLayer(layer);
    m_hitEffectLayer->addChild(layer);
}

void ActorLayer::fillHitEffect() {
    // Must exist before the walk, since addActorHitEffect does nothing without it.
    m_hitEffectLayer = HitEffectLayer::create();
    // Walks a copy, so a change to the child list on the way cannot upset the loop.
    for (eng::Node* child : std::vector<eng::Node*>(getChildren()))
        if (auto* f = dynamic_cast<FightActor*>(child)) addActorHitEffect(f);
    addChild(m_hitEffectLayer, 100);
    m_ghostLayer = eng::Layer::create();
    addChild(m_ghostLayer);
}

// ---- spawning, traps, bullets ---------------------------------------------------------------

void ActorLayer::sendMonsterTeam(eng::EventCustom* event) {
    const auto* msg = recordOf<__L2E_SETUP_MONSTER_TEAM>(event);
    if (!msg) return;
    // Each spawn is reported to the rules at once; keep our own copy of the list meanwhile.
    const std::vector<TeamMate> mates = msg->mates;
    // The boss mark is passed as isOpponent, so a marked mate is built from the stored opponent
    // data.
    for (const TeamMate& mate : mates) addMonster(mate.monId, mate.teamId, mate.x, 120.f, mate.buffs, mate.isBoss != 0);
}

Monster* ActorLayer::addMonster(int monId, int teamId, float x, float y, const int buffs[5], bool isOpponent) {
    Monster* m = Monster::create();
    if (!m) return nullptr;
    addChild(m);
    // Flag, opponent data and team are in place before setupData runs.
    m->setOpponentFlag(isOpponent);
    if (isOpponent) m->initOppRobot(m_oppRobot);
    m->setTeamId(teamId);
    m->setupData(monId);
    if (isOpponent) {
        BlackActor* record = m->getBlackActor();
        // Filled after setupData, from the monster's own record; without one just the job is set.
        // The event carries the address of this local, so a handler must copy what it wants to
        // keep.
        __SHOW_OPPONENT_HP show;
        show.job = m_oppRobot.job;
        if (record) {
            show.name = record->getName();
            show.ap = static_cast<std::int32_t>(record->getAp());
            show.maxHp = static_cast<std::int32_t>(record->getMaxHp());
            show.hp = static_cast<std::int32_t>(record->getHp());
        }
        dispatcher().dispatchCustomEvent("SHOW_OPPONENT_HP", &show);
    }
    m->addHurtListener();
    m->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    // The logical position and the node's position are separate values, so both are set.
    m->setPosX(x);
    m->setPosY(y);
    m->setPosition(x, y);
    m->setPartolPosVec({eng::Vec2(1700.f, y), eng::Vec2(1000.f, y)});
    m->changeState(23);
    m->changeActionWithName(61);
    // A monster to the right of the hero is drawn mirrored; at the same x, or with no hero yet, it
    // is left as it is.
    if (m_hero && x > m_hero->getPosX() && m->getArmature()) m->getArmature()->setScaleX(-1.f);
    m_monsters.emplace_back(m);
    addActorHitEffect(m);
    monsterView2Hero(m);
    m->preloadSkillRes();
    // The array may be null, otherwise it must hold five entries; zero and negative ones mean no
    // buff.
    if (buffs)
        for (int i = 0; i < 5; ++i)
            if (buffs[i] > 0) m->addSingleBUff(true, buffs[i], 100);
    // Reported last, when the monster is listed, has its enemies and carries its buffs, so that a
    // rule set off by the report meets a finished monster.
    __E2L_TRIGGER_CREATE_MONSTER created;
    created.monsterId = monId;
    ClientLogic::instance()->ProcessUIRequest(&created);
    return m;
}

void ActorLayer::removeMonster(Monster* monster) {
    if (!monster) return;
    // Both the list entry and the parent's reference are given up below; this one keeps the
    // monster alive until the end of the method.
    eng::RefPtr<Monster> keep(monster);
    monster->addAllGhost2Guard();  // its soul orbs go to the guardian before it goes
    eraseFirst(m_monsters, monster);
    eraseFirst(m_struck, monster);
    // A plain pointer without a reference, so it must not outlast the monster.
    if (m_showMonster == monster) m_showMonster = nullptr;
    if (BuffManager* buffs = monster->getBuffManager()) buffs->removeAllBuff();
    monster->removeFromParent();
}

Gear* ActorLayer::addGear(int id, float x, float y, bool flip) {
    Gear* g = Gear::create();
    if (!g) return nullptr;
    addChild(g);
    g->setupData(id);
    g->setPosX(x);
    g->setPosY(y);
    g->setPosition(x, y);
    // The flip is set for the logic, where gearStrikes reads it, and again below for the drawing.
    g->setFlipX(flip);
    if (g->getArmature()) g->getArmature()->setScaleX(flip ? -1.f : 1.f);
    monsterView2Hero(g);
    g->preloadSkillRes();
    m_gears.emplace_back(g);
    return g;
}

void ActorLayer::createBullet(eng::EventCustom* event) {
    const auto* shot = recordOf<__CREATE_BULLET>(event);
    if (!shot) return;
    Bullet* b = Bullet::create();
    if (!b) return;
    b->setupData(*shot);
    addChild(b);
    (shot->ownerType == 1 ? m_heroBullets : m_enemyBullets).emplace_back(b);
}

void ActorLayer::removeBullet(Bullet* bullet) {
    if (!bullet) return;
    eng::RefPtr<Bullet> keep(bullet);
    // Finding no entry is fine here: removeDeadBullets has already erased the bullet when it calls
    // this.
    eraseFirst(bullet->getOwnerType() == 1 ? m_heroBullets : m_enemyBullets, bullet);
    bullet->removeFromParent();
}

// ---- story ----------------------------------------------------------------------------------

NPC* ActorLayer::npcWithId(int npcId) const {
    for (const auto& n : m_npcs)
        if (n->getNpcId() == npcId) return n.get();
    return nullptr;
}

Monster* ActorLayer::monsterWithFighterId(int fighterId) const {
    for (const auto& f : m_monsters) {
        auto* m = dynamic_cast<Monster*>(f.get());
        // Matches the id in the monster's record, not its team. Where several share an id, the
        // first listed one takes the story's command.
        if (m && m->getBlackActor() && m->getBlackActor()->getActorID() == fighterId) return m;
    }
    return nullptr;
}

void ActorLayer::addNPC(eng::EventCustom* event) {
    const auto* msg = recordOf<__L2E_ADD_NPC>(event);
    if (!msg) return;
    NPC* npc = NPC::create();
    if (!npc) return;
    npc->setupArmature(msg->npcId, msg->armature);
    npc->initPos(static_cast<float>(msg->x), 120.f);
    npc->setDir(msg->direction);
    addChild(npc);
    m_npcs.emplace_back(npc);
    // Sent once the character is listed, so that a following story step can find it by its id.
    plot::sendDone(msg->missionId);
}

void ActorLayer::removeNPC(eng::EventCustom* event) {
    const auto* msg = recordOf<__L2E_REMOVE_NPC>(event);
    if (!msg) return;
    NPC* npc = npcWithId(msg->npcId);
    if (!npc) {
        eng::log("ActorLayer: no story character %d to remove", msg->npcId);
        return;
    }
    // Keeps the character alive after its list entry and its parent have let it go.
    eng::RefPtr<NPC> keep(npc);
    eraseFirst(m_npcs, npc);
    npc->removeFromParent();
    plot::sendDone(msg->missionId);
}

void ActorLayer::changeMonsterAction(int fighterId, int action, bool flag, int missionId) {
    if (Monster* m = monsterWithFighterId(fighterId)) m->plotChangeAction(action, flag, missionId);
}

void ActorLayer::moveMonster(int fighterId, int duration, int targetX, int missionId) {
    if (Monster* m = monsterWithFighterId(fighterId))
        m->plotMove(static_cast<float>(duration), static_cast<float>(targetX), missionId);
}

void ActorLayer::changeNPCAction(int npcId, int action, bool flag, int missionId) {
    if (NPC* n = npcWithId(npcId)) n->changeAction(action, flag, missionId);
}

void ActorLayer::moveNPC(int npcId, int duration, int targetX, int missionId) {
    if (NPC* n = npcWithId(npcId)) n->plotMove(static_cast<float>(duration), static_cast<float>(targetX), missionId);
}
