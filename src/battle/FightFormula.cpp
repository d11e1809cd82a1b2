/*
 * Computes a hit's damage and decides its chances by comparing defender rates with a roll from 0
 * to 9999, so rates count in ten-thousandths.
 */
#include "battle/FightFormula.h"

#include "battle/BlackActor.h"
#include "battle/SkillTag.h"

#include <algorithm>
#include <cstdlib>

namespace {
long roll10000() { return std::labs(lrand48()) % 10000; }
} // namespace

float FightFormula::calSkillHurt(const SkillTag& tag, int attack, const BlackActor& defender) {
    const float a = static_cast<float>(attack);
    float d = defender.getDefence() + defender.getBuffDefence();
    if (!(d > 1.f)) d = 1.f;
    // Attack 100 against defence 300 gives 20000 / 400 = 50 before the tag factor.
    return std::max(1.f, 2.f * a * a / (a + d) * tag.getAttack());
}

bool FightFormula::isCirt(float crit, const BlackActor& defender) {
    const double x = static_cast<double>(crit) - static_cast<double>(defender.getTenacity());
    // A margin of 1000 gives 1000 / 5100 x 10000, about 1960.8, or a 19.6 percent chance. The
    // floor of 1 still lets a roll of 0 succeed.
    double ratio = x / (2.1 * x + 3000.0) * 10000.0;
    if (!(ratio > 1.0)) ratio = 1.0;
    return static_cast<double>(roll10000()) < ratio;
}

bool FightFormula::isImmuBuff(const BlackActor& defender) {
    return defender.getImmuBuffRate() > static_cast<float>(roll10000());
}

bool FightFormula::isHit2Air(const BlackActor& defender) {
    return static_cast<float>(roll10000()) > defender.getDe2AirRate();
}

bool FightFormula::isHitDown(const BlackActor& defender) {
    return static_cast<float>(roll10000()) > defender.getDeDownRate();
}
