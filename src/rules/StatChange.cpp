/*
 * Carries a feature's stat change into the account as the difference of two totals and reports the
 * resulting force. The force returned by applyStatChange goes to sendForce, whose gain then covers
 * whatever changed between the two calls.
 */
#include "rules/StatChange.h"

#include "data/Account.h"
#include "rules/RulesSupport.h"

#include <algorithm>
#include <cstdint>

namespace rules {

int applyStatChange(Account& account, const StatTotals& before, const StatTotals& after, bool withCrit) {
    const int forceBefore = account.getForce();
    // Differences in 64 bits: totals near the int range must not wrap into a loss.
    const auto diff = [](int now, int was) {
        // From -2,000,000,000 to 2,000,000,000 the difference is 4,000,000,000, which is clamped
        // to 2,147,483,647.
        const long long d = static_cast<long long>(now) - was;
        return static_cast<int>(std::clamp<long long>(d, INT32_MIN, INT32_MAX));
    };
    account.changeHp(diff(after.hp, before.hp));
    account.changeAttack(diff(after.attack, before.attack));
    account.changeDefence(diff(after.defence, before.defence));
    if (withCrit) {
        account.changeCrit(diff(after.crit, before.crit));
        account.changeDeCrit(diff(after.decrit, before.decrit));
    }
    return forceBefore;
}

void sendForce(const Account& account, int forceBefore) {
    const int force = account.getForce();
    __L2E_UPDATE_FORCE msg{.id = 117, .force = force, .gained = force - forceBefore};
    send(&msg);
}

} // namespace rules
