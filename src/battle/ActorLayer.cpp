#include "battle/ActorLayer.h"

#include "battle/FightActor.h"
#include "battle/HitEffectLayer.h"

#include <new>

ActorLayer* ActorLayer::create() {
    auto* l = new (std::nothrow) ActorLayer();
    return eng::finishCreate(l, l && l->init());
}

bool ActorLayer::init() {
    m_pause = false;
    m_plotPause = false;
    m_showMonster = nullptr;
    m_witness = nullptr;
    m_heroes.clear();
    return true;
}

void ActorLayer::setHero(FightActor* hero) {
    m_hero = hero;
    if (hero) m_heroes.emplace_back(hero);
}

void ActorLayer::setWitness(FightActor* witness) {
    m_witness = witness;
    if (witness) m_witnesses.emplace_back(witness);
}

void ActorLayer::appendMonster(FightActor* monster) {
    if (monster) m_monsters.emplace_back(monster);
}

std::vector<FightActor*> ActorLayer::findEnemies(FightActor* actor) const {
    const std::vector<eng::RefPtr<FightActor>>* list = &m_heroes;
    if (!m_witnesses.empty()) list = &m_witnesses;
    if (actor && actor->getKind() == FighterKind::Hero) list = &m_monsters;
    std::vector<FightActor*> out;
    for (const auto& f : *list)
        if (!f->getDying() && !f->getDieLie()) out.push_back(f.get());
    return out;
}

void ActorLayer::addActorHitEffect(FightActor* actor) {
    if (!actor || !m_hitEffectLayer) return;
    eng::Layer* layer = eng::Layer::create();
    layer->setPosition(actor->getPosition());
    actor->setHurtEffectLayer(layer);
    m_hitEffectLayer->addChild(layer);
}

void ActorLayer::fillHitEffect() {
    m_hitEffectLayer = HitEffectLayer::create();
    for (eng::Node* child : std::vector<eng::Node*>(getChildren()))
        if (auto* f = dynamic_cast<FightActor*>(child)) addActorHitEffect(f);
    addChild(m_hitEffectLayer, 100);
    m_ghostLayer = eng::Layer::create();
    addChild(m_ghostLayer);
}
