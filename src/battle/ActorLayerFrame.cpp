// The actor layer's frame: removals, the steps of the actors the scene does not run, the bullets
// and every hit test.
//
// The hurt events go out in the middle of the walks, and their handlers reach far (an emptied hp
// bar can ready the victory, a death can end the fight). So the walks go by index against the
// current size, and nothing is taken off a list here except in the removal steps at the start of
// a frame: a fighter killed now is removed once its death movement has ended, a spent bullet
// once it is no longer alive.
#include "battle/ActorLayer.h"

#include "battle/Bullet.h"
#include "battle/FightActor.h"
#include "battle/Gear.h"
#include "battle/Monster.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Compared with a truncated distance: 499.9 becomes 499 and is in range, 500 is not.
constexpr int kBulletReach = 500;

void sendHurt(const char* event, Actor* attacker, FightActor* victim) {
    // A local record whose address goes out with the event, so handlers must not keep the pointer.
    // The attacker is a plain Actor because bullets are sent here as well as fighters.
    __HURT_EVENT hurt;
    hurt.attacker = attacker;
    hurt.victim = victim;
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent(event, &hurt);
}

// Jumps and knocks raise the armature inside its node while the node stays on the ground, so the
// boxes must add this height.
float armatureY(const Actor* a) { return a->getArmature() ? a->getArmature()->getPositionY() : 0.f; }

// Drops the fraction towards zero, which lets a distance just over a whole number pass a strict
// limit: 80.9 counts as 80 and is under 81.
int truncated(float v) { return static_cast<int>(v); }

// Tags with another value strike nobody: both monsterStrikes and fighterStrikes fall through to an
// empty result.
enum StrikeMode { kRectMode = 0, kWholeScreen = 1, kInFront = 2 };

int modeOf(const SkillTag& tag) { return static_cast<int>(tag.getFullScreenRange()); }

} // namespace

// ---- geometry -------------------------------------------------------------------------------

eng::Rect ActorLayer::bodyBox(const FightActor* victim) {
    // The box is 70 wide and 200 high, centred on the feet. A victim at (500, 120) with its
    // armature raised by 30 gets x 465 to 535 and y 150 to 350.
    eng::Rect r = Actor::getBodyRect();
    r.origin += eng::Vec2(victim->getPositionX(), victim->getPositionY() + armatureY(victim));
    return r;
}

eng::Rect ActorLayer::attackRect(const FightActor* attacker, const SkillTag& tag) {
    eng::Rect r = tag.getAttackRect();
    // Mirrors about the attacker's own x before the rect is moved into place: one starting at 20
    // and 100 wide runs from -120 to -20.
    if (attacker->getFlipX()) r.origin.x = -(r.origin.x + r.size.width);
    r.origin += eng::Vec2(attacker->getPositionX(), attacker->getPositionY() + armatureY(attacker));
    return r;
}

bool ActorLayer::bulletInRange(const Bullet* bullet, const FightActor* victim) {
    // A cheap test on x alone that spares the bullet's own collision test for distant fighters.
    return std::abs(truncated(bullet->getPositionX() - victim->getPositionX())) < kBulletReach;
}

bool ActorLayer::monsterStrikes(const FightActor* monster, const FightActor* victim) {
    const SkillTag* tag = monster->getCurrSkillTag();
    if (!tag || victim->getIsInvincible()) return false;
    const int mode = modeOf(*tag);
    // Decided before the depth and reach tests, so distance plays no part in this mode.
    if (mode == kWholeScreen) return true;
    const eng::Rect rect = tag->getAttackRect();
    const float mx = monster->getPositionX();
    const float vx = victim->getPositionX();
    if (std::abs(truncated(monster->getPositionY() - victim->getPositionY())) >= tag->getAtkAreaThick()) return false;
    // The far edge of the rect plus half a body: a rect starting at 20 and 100 wide reaches 120 +
    // 35 = 155. This limit holds for the in-front mode too.
    const float reach = static_cast<float>(std::abs(truncated(rect.origin.x + rect.size.width))) +
                        Actor::getBodyRect().size.width / 2.f;
    if (static_cast<float>(std::abs(truncated(mx - vx))) >= reach) return false;
    if (mode == kRectMode) return bodyBox(victim).intersectsRect(attackRect(monster, *tag));
    // A victim at exactly the monster's x counts as in front whichever way it faces.
    if (mode == kInFront) return monster->getFlipX() ? vx <= mx : vx >= mx;
    return false;
}

bool ActorLayer::gearStrikes(const FightActor* gear, const FightActor* hero) {
    // Neither the strike mode nor the hero's invincibility is looked at here; gearHits checks the
    // latter before it calls.
    const SkillTag* tag = gear->getCurrSkillTag();
    if (!tag) return false;
    eng::Rect rect = tag->getAttackRect();
    if (std::abs(truncated(gear->getPositionY() - hero->getPositionY())) >= tag->getAtkAreaThick()) return false;
    if (static_cast<float>(std::abs(truncated(gear->getPositionX() - hero->getPositionX()))) >= rect.size.width) return false;
    // A flipped trap's rect starts at its far edge rather than being mirrored.
    if (gear->getFlipX()) rect.origin.x = rect.origin.x + rect.size.width;
    rect.origin += eng::Vec2(gear->getPositionX(), gear->getPositionY() + armatureY(gear));
    return bodyBox(hero).intersectsRect(rect);
}

std::vector<FightActor*> ActorLayer::fighterStrikes(const FightActor* attacker) const {
    // Filled in the order the hits will land: list order for the first two modes, the nearest
    // monster first for the in-front mode. heroHits relies on the first entry.
    std::vector<FightActor*> hit;
    const SkillTag* tag = attacker ? attacker->getCurrSkillTag() : nullptr;
    if (!tag) return hit;
    const int mode = modeOf(*tag);
    const float ax = attacker->getPositionX();
    const float ay = attacker->getPositionY();
    const float w = tag->getAttackRect().size.width;
    if (mode == kWholeScreen || mode == kRectMode) {
        const eng::Rect rect = attackRect(attacker, *tag);
        for (const auto& m : m_monsters) {
            if (m->getIsInvincible()) continue;
            // Depth and distance are compared here without truncation, unlike in monsterStrikes,
            // and a monster exactly at the limit is missed.
            if (mode == kRectMode &&
                (std::fabs(ay - m->getPositionY()) >= tag->getAtkAreaThick() || std::fabs(ax - m->getPositionX()) >= w ||
                 !bodyBox(m.get()).intersectsRect(rect)))
                continue;
            hit.push_back(m.get());
        }
        return hit;
    }
    if (mode != kInFront) return hit;
    // In-front strikes look one window width ahead and take no account of depth.
    const float window = eng::Director::getInstance().getWinSize().width;
    const bool left = attacker->getFlipX();
    std::vector<FightActor*> ahead;
    FightActor* nearest = nullptr;
    for (const auto& m : m_monsters) {
        if (m->getIsInvincible()) continue;
        const float mx = m->getPositionX();
        if (std::fabs(ax - mx) >= window || (left ? ax < mx : ax > mx)) continue;
        ahead.push_back(m.get());
        // Strictly nearer, so of two monsters at equal distance the one listed first is kept.
        if (!nearest || std::fabs(ax - mx) < std::fabs(ax - nearest->getPositionX())) nearest = m.get();
    }
    if (!nearest) return hit;
    hit.push_back(nearest);
    // The width is measured from the nearest monster, to both sides, not from the attacker. With
    // the attacker at 100 facing right, width 150 and monsters at 300, 420 and 500, the first two
    // are hit and the one at 500, 200 away from the nearest, is not.
    for (FightActor* m : ahead)
        if (m != nearest && std::fabs(m->getPositionX() - nearest->getPositionX()) <= w) hit.push_back(m);
    return hit;
}

// ---- the frame ------------------------------------------------------------------------------

void ActorLayer::update(float dt) {
    // The order matters: removals come first so that the later walks do not meet last frame's
    // finished actors, and the actors step before the bullets, so a shot listed during their step
    // moves and is tested in the same frame.
    if (m_pause || m_plotPause) return;
    removeFinished();
    passNpcs();
    removeDeadBullets(m_enemyBullets);
    removeDeadBullets(m_heroBullets);
    stepActors(dt);
    heroBulletHits();
    enemyBulletHits();
    monsterHits();
    gearHits();
    heroHits();
    companionHits();
}

void ActorLayer::removeFinished() {
    // Runs from the back so that an erase does not shift the entries still to come. The check
    // below is needed because removing a monster calls into other code, which may shorten the list
    // further.
    for (std::size_t i = m_monsters.size(); i-- > 0;) {
        if (i >= m_monsters.size()) continue;
        FightActor* f = m_monsters[i].get();
        // A monster lying dead stops being the shown one at once, while it stays listed until it
        // is marked as dying.
        if (f->getDieLie() && f == m_showMonster) m_showMonster = nullptr;
        if (!f->getDying()) continue;
        // A Monster goes through removeMonster, which also hands over its orbs and clears its
        // buffs; other fighters just leave the list and the layer.
        if (auto* m = dynamic_cast<Monster*>(f)) {
            removeMonster(m);
        } else {
            eng::RefPtr<FightActor> keep(f);
            m_monsters.erase(m_monsters.begin() + static_cast<std::ptrdiff_t>(i));
            f->removeFromParent();
        }
    }
}

void ActorLayer::passNpcs() {
    if (m_npcs.empty()) return;
    const float heroX = m_hero ? m_hero->getPosX() : 0.f;
    // Passing one may play a story step that adds or removes characters: walk a copy, and skip
    // one taken off meanwhile.
    const std::vector<eng::RefPtr<NPC>> npcs = m_npcs;
    // The copy's references keep a removed character alive for the rest of the walk; its parent is
    // then no longer this layer.
    for (const auto& n : npcs)
        if (n->getParent() == this) n->passNpc(heroX);
}

void ActorLayer::removeDeadBullets(std::vector<eng::RefPtr<Bullet>>& list) {
    for (std::size_t i = list.size(); i-- > 0;) {
        if (i >= list.size() || list[i]->getAlive()) continue;
        Bullet* b = list[i].get();
        // Listed by the owner type it was created with; take it off this list whatever it says now.
        eng::RefPtr<Bullet> keep(b);
        // With the entry gone, the search in removeBullet normally finds nothing and that call
        // just detaches the bullet.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        removeBullet(b);
    }
}

void ActorLayer::stepActors(float dt) {
    // These actors move per frame: they get a frame time of 0, only the skill clocks run on dt.
    for (std::size_t i = 0; i < m_monsters.size(); ++i) {
        // Holds a reference through the calls below, whatever they do to the list. A monster
        // appended meanwhile is stepped in this same walk, since the size is read anew.
        eng::RefPtr<FightActor> m = m_monsters[i];
        m->logic(0.f);
        m->adjustHurtEffectPos();
        m->skillCDClock(dt);
    }
    for (std::size_t i = 0; i < m_gears.size(); ++i) {
        eng::RefPtr<FightActor> g = m_gears[i];
        g->logic(0.f);
        g->skillCDClock(dt);
    }
    // The hero is not stepped here, just its two companions.
    if (!m_hero) return;
    if (FightActor* guardian = m_hero->getGuardian()) guardian->logic(0.f);
    if (FightActor* colossus = m_hero->getColossus()) colossus->logic(0.f);
}

void ActorLayer::heroBulletHits() {
    for (std::size_t i = 0; i < m_heroBullets.size(); ++i) {
        eng::RefPtr<Bullet> b = m_heroBullets[i];
        // Moves first, so that the tests below use this frame's position.
        b->Logic(0.f);
        // Nothing in the walk below can make such a bullet collide: it would test every monster for nothing.
        if (!b->canCollide()) continue;
        // The walk goes on after a hit; whether one bullet can strike several monsters is left to
        // isCollide.
        for (std::size_t k = 0; k < m_monsters.size(); ++k) {
            FightActor* m = m_monsters[k].get();
            if (m->getIsInvincible() || !bulletInRange(b.get(), m)) continue;
            if (b->isCollide(bodyBox(m))) sendHurt("monster_parse_hurt", b.get(), m);
        }
    }
}

void ActorLayer::enemyBulletHits() {
    for (std::size_t i = 0; i < m_enemyBullets.size(); ++i) {
        eng::RefPtr<Bullet> b = m_enemyBullets[i];
        b->Logic(0.f);
        if (!b->canCollide()) continue;
        if (m_hero && !m_hero->getIsInvincible() && bulletInRange(b.get(), m_hero) && b->isCollide(bodyBox(m_hero)))
            sendHurt("hero_parse_hurt", b.get(), m_hero);
        // Looked up after the hero's hurt event, whose handlers may have emptied the list. The
        // witness is tested even when the hero was hit, and just the first one listed.
        if (m_witnesses.empty()) continue;
        FightActor* w = m_witnesses.front().get();
        if (!w->getIsInvincible() && bulletInRange(b.get(), w) && b->isCollide(bodyBox(w)))
            sendHurt("witness_parse_hurt", b.get(), w);
    }
}

void ActorLayer::landStrike(FightActor* attacker, FightActor* victim, const char* event, bool struckMonster) {
    // The handlers run before the attacker is marked and before the victim is listed as struck.
    sendHurt(event, attacker, victim);
    attacker->setIsValidAtk(true);
    if (struckMonster) m_struck.emplace_back(victim);
}

void ActorLayer::monsterHits() {
    for (std::size_t i = 0; i < m_monsters.size(); ++i) {
        FightActor* m = m_monsters[i].get();
        if (!m->getAtking()) continue;
        if (m_hero && monsterStrikes(m, m_hero)) landStrike(m, m_hero, "hero_parse_hurt", false);
        // Read again after the hero's hit, because a handler of that event may have cleared the
        // witness list.
        if (!m_witnesses.empty()) {
            FightActor* w = m_witnesses.front().get();
            if (monsterStrikes(m, w)) landStrike(m, w, "witness_parse_hurt", false);
        }
    }
}

void ActorLayer::gearHits() {
    // Checked once, before the walk over the traps.
    if (!m_hero || m_hero->getIsInvincible()) return;
    for (std::size_t i = 0; i < m_gears.size(); ++i) {
        FightActor* g = m_gears[i].get();
        if (g->getAtking() && gearStrikes(g, m_hero)) landStrike(g, m_hero, "hero_parse_hurt", false);
    }
}

void ActorLayer::strikeMonsters(FightActor* attacker) {
    // The full set of victims is settled before the first event goes out, so what a handler moves
    // or changes does not alter who is hit by this strike.
    for (FightActor* m : fighterStrikes(attacker)) landStrike(attacker, m, "monster_parse_hurt", true);
}

void ActorLayer::heroHits() {
    if (!m_hero || !m_hero->getAtking()) return;
    // The list must hold this strike's victims alone, as the choice of the shown monster below is
    // made from it.
    m_struck.clear();
    strikeMonsters(m_hero);
    if (m_struck.empty()) {
        m_showMonster = nullptr;
        return;
    }
    const bool showStruck = std::any_of(m_struck.begin(), m_struck.end(),
                                        [this](const eng::RefPtr<FightActor>& f) { return f.get() == m_showMonster; });
    // The first monster struck is shown when none was, or when the shown one is among the struck.
    // With B shown, a strike on A and B switches to A, while a strike on A alone leaves B.
    if (!m_showMonster || showStruck) m_showMonster = m_struck.front().get();
}

void ActorLayer::companionHits() {
    if (!m_hero) return;
    for (FightActor* companion : {m_hero->getGuardian(), m_hero->getColossus()}) {
        if (!companion || !companion->getAtking()) continue;
        // Cleared for each attacking companion, so the list ends up with the last one's victims.
        // The shown monster is not changed by these strikes.
        m_struck.clear();
        strikeMonsters(companion);
    }
}
