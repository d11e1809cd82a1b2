#include "rules/SystemLogic.h"

// The castle: the four jobs (each bought once for diamonds, then chosen as the hero's class) and
// the player's name.

#include "data/Account.h"
#include "engine/base/Log.h"
#include "rules/RulesSupport.h"

#include <cstddef>
#include <string>

namespace {

using rules::rowOf;
using rules::send;

constexpr int kJobPrice = 1000;              // diamonds
constexpr std::size_t kNameMaxCodePoints = 32;

// UTF-8 code points: every byte but the continuation bytes starts one.
std::size_t codePoints(const std::string& text) {
    std::size_t n = 0;
    for (const unsigned char c : text) {
        n += (c & 0xC0u) != 0x80u ? 1 : 0;
    }
    return n;
}

void fillJobTexts(__L2E_SHOW_JOB& msg, const Account& account, int job) {
    const __JOB_CONFIG row = rowOf(account.jobConfigMap, job);
    msg.job = job;
    msg.portrait = row.pvp_img;
    msg.description = row.descript;
}

} // namespace

void SystemLogic::showHallCastle() {
    if (m_account == nullptr) {
        eng::log("SystemLogic::showHallCastle before the models were loaded");
        return;
    }
    const __ACCOUNT_DATA account = m_account->getData();
    __L2E_SHOW_HALL_CASTLE msg;
    msg.currJob = account.curr_job;
    for (int job = 1; job <= kJobCount; ++job) {
        const __JOB_DATA state = rowOf(m_account->jobDataMap, job);
        msg.lock[job - 1] = state.lock;
        msg.active[job - 1] = state.active;
    }
    const __JOB_CONFIG row = rowOf(m_account->jobConfigMap, account.curr_job);
    msg.portrait = row.pvp_img;
    msg.description = row.descript;
    msg.name = account.name;
    send(&msg);
}

void SystemLogic::showJob(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_account == nullptr) {
        return;
    }
    __L2E_SHOW_JOB answer;
    answer.id = 133;
    answer.job = msg.value;
    if (rowOf(m_account->jobDataMap, msg.value).active == 0) {
        answer.result = 1;
    } else {
        answer.result = 0;
        fillJobTexts(answer, *m_account, msg.value);
    }
    send(&answer);
}

void SystemLogic::changeJob(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_account == nullptr || msg.value == m_account->getData().curr_job) {
        return;
    }
    // A refused change keeps the current job; the answer names whichever job is current.
    m_account->changeJob(msg.value);
    __L2E_CHANGE_JOB answer;
    answer.headIcon = rowOf(m_account->jobConfigMap, m_account->getData().curr_job).head_icon;
    send(&answer);
}

void SystemLogic::activeJob(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_account == nullptr) {
        return;
    }
    const int job = msg.value;
    __L2E_SHOW_JOB answer;
    answer.id = 135;
    // Only a job that exists and is not bought yet can be bought: anything else would take the
    // diamonds for nothing.
    const auto state = m_account->jobDataMap.find(job);
    if (state == m_account->jobDataMap.end() || state->second.active != 0) {
        answer.result = 2;
        send(&answer);
        return;
    }
    if (m_account->getData().diamond < kJobPrice) {
        answer.result = 1;
        send(&answer);
        return;
    }
    m_account->changeDiamond(-kJobPrice);
    __L2E_UPDATE_DIAMOND diamond{.id = 114, .diamond = m_account->getData().diamond};
    send(&diamond);
    m_account->activeJob(job);
    answer.result = 0;
    fillJobTexts(answer, *m_account, job);
    send(&answer);
}

void SystemLogic::changeName(__E2L_CHANGE_NAME msg) {
    if (m_account == nullptr) {
        return;
    }
    if (codePoints(msg.name) <= kNameMaxCodePoints) {
        m_account->changeName(msg.name);
    } else {
        eng::log("changeName: a name of more than %d characters is refused", static_cast<int>(kNameMaxCodePoints));
    }
    __L2E_UPDATE_NAME answer;
    answer.name = m_account->getData().name;
    send(&answer);
}
