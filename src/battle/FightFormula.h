#pragma once
// The damage formula and the random rolls of a hit. Rolls take |lrand48()|.
class BlackActor;
class SkillTag;

class FightFormula {
public:
    // max(1, 2 A^2 / (A + D) x tag factor), D = defence + buff defence, taken as 1 when not above 1.
    static float calSkillHurt(const SkillTag& tag, int attack, const BlackActor& defender);
    static bool isCirt(float crit, const BlackActor& defender);
    static bool isImmuBuff(const BlackActor& defender);
    static bool isHit2Air(const BlackActor& defender);
    static bool isHitDown(const BlackActor& defender);
};
