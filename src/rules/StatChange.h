#pragma once
// The one door through which a stat change of the equipment, pets, holy swords or arms reaches
// the account: the feature's totals are read before and after the model call and only their
// difference is added, so the account always holds the sum of what every feature adds.
class Account;

namespace rules {

struct StatTotals {
    int hp = 0;
    int attack = 0;
    int defence = 0;
    int crit = 0;
    int decrit = 0;
};

// Adds after - before to the account's hp, attack and defence (and, withCrit, crit and de_crit),
// each with the account's own floors; returns the force read just before.
int applyStatChange(Account& account, const StatTotals& before, const StatTotals& after, bool withCrit);

// L2E 117 {117, force now, force now - forceBefore}.
void sendForce(const Account& account, int forceBefore);

} // namespace rules
