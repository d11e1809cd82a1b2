/*
 * One table serves both messages and frames: a dispatcher checks the id against its family's
 * bound, adds the family's base and calls the handler in that slot. Registration adds the same
 * base, so both sides must agree on the slot layout. State changes run an enter action at once,
 * while mainLoop runs the current state's frame slot on each call.
 */
#include "control/ClientLogic.h"

#include <cassert>

#include "control/MessageSlots.h"
#include "control/ServiceManager.h"
#include "control/T2LProtocol.h"
#include "control/TimeManager.h"
#include "control/UIManager.h"

// Index: table and wiring | states and frames | dispatch and senders

ClientLogic::ClientLogic() {
    // The two login ids are the controller's own; every other slot is registered by the wiring.
    onRequest(0, [this](void*) { ChangeState(GAME_STATE_LOGIN); });
    onRequest(1, [this](void*) { ChangeState(GAME_STATE_SYSTEM_LOAD); });
    // Does nothing while no wiring is set; setWiring then fills this controller later.
    applyWiring();
}

void ClientLogic::setWiring(Wiring wiring) {
    assert(wiring != nullptr && "the controller's wiring is a function");
    assert((s_wiring == nullptr || s_wiring == wiring) && "the controller is wired by one function");
    s_wiring = wiring;
    // The exists check keeps this from building a controller; one built later wires itself in its
    // constructor.
    if (Singleton<ClientLogic>::exists()) Singleton<ClientLogic>::instance()->applyWiring();
}

void ClientLogic::applyWiring() {
    if (m_wired || s_wiring == nullptr) return;
    // Set before the call, so entering again during the wiring returns at the guard instead of
    // filling slots twice.
    m_wired = true;
    s_wiring(*this);
}

void ClientLogic::setMessage(int slot, MessageHandler handler) {
    assert(slot >= 0 && slot < kFrameBase && "message slot out of the table");
    auto& s = m_table[static_cast<std::size_t>(slot)];
    assert(!s.message && "message slot filled twice");
    s.message = std::move(handler);
}

void ClientLogic::onRequest(int id, MessageHandler handler) {
    assert(id >= 0 && id <= kUIBound && "E2L id out of range");
    setMessage(id, std::move(handler));
}

void ClientLogic::onService(int id, MessageHandler handler) {
    assert(id >= 0 && id <= kServiceBound && "platform answer id out of range");
    // Id 5 lands on slot 154, the last one before the timer family at 155.
    setMessage(kServiceBase + id, std::move(handler));
}

void ClientLogic::onTime(int id, MessageHandler handler) {
    assert(id >= 0 && id <= kTimeBound && "T2L id out of range");
    setMessage(kTimeBase + id, std::move(handler));
}

void ClientLogic::onEnter(E_GAME_STATE state, EnterAction action) {
    assert(state >= GAME_STATE_NONE && state <= GAME_STATE_SPLASH && "game state out of range");
    auto& a = m_enter[static_cast<std::size_t>(state)];
    assert(!a && "enter action set twice");
    a = std::move(action);
}

void ClientLogic::onFrame(E_GAME_STATE state, FrameHandler handler) {
    assert(state >= GAME_STATE_NONE && state <= GAME_STATE_SPLASH && "game state out of range");
    // The battle, state 3, has its frame function at slot 185.
    auto& s = m_table[static_cast<std::size_t>(kFrameBase + state)];
    assert(!s.frame && "frame slot filled twice");
    s.frame = std::move(handler);
}

bool ClientLogic::hasSlot(int slot) const {
    if (slot < 0 || slot >= kSlotCount) return false;
    const auto& s = m_table[static_cast<std::size_t>(slot)];
    return s.message != nullptr || s.frame != nullptr;
}

// ---- states and frames ----

void ClientLogic::ChangeState(E_GAME_STATE state) {
    if (state == m_currState) return;
    exitGameMode(m_currState);
    m_lastState = m_currState;
    // Both state fields are updated before the enter action, so the action sees the new state and
    // may itself call ChangeState; that inner change finishes before the outer one goes on.
    m_currState = state;
    enterGameMode(state);
}

void ClientLogic::exitGameMode(E_GAME_STATE /*state*/) {}  // no state has a leave action

void ClientLogic::enterGameMode(E_GAME_STATE state) {
    // A state outside the enum has already been stored by ChangeState; it gets no enter action,
    // and mainLoop skips it too.
    if (state < GAME_STATE_NONE || state > GAME_STATE_SPLASH) return;
    if (const EnterAction& action = m_enter[static_cast<std::size_t>(state)]) action();
    if (state == GAME_STATE_SYSTEM_LOAD) {
        // The timer starts with the loading, after the load is arranged.
        TimeRequest start{.id = 0};
        pass2Time(&start);
    }
}

void ClientLogic::mainLoop(float dt) {
    if (m_currState < GAME_STATE_NONE || m_currState > GAME_STATE_SPLASH) return;
    const FrameHandler& frame = m_table[static_cast<std::size_t>(kFrameBase + m_currState)].frame;
    // A state without a frame function stops here, so even the battle or the hall gets no timed
    // events without one.
    if (!frame) return;
    // The frame may change the state, and the check below reads the state afterwards: a battle
    // frame that switches to the login gets no timer run in this call, while a loading frame that
    // switches to the hall does.
    frame(dt);
    // Timed events fire only in the battle and the hall, after the state's own frame.
    if (m_currState == GAME_STATE_BATTLE || m_currState == GAME_STATE_HALL) {
        Singleton<TimeManager>::instance()->mainLoop(dt);
    }
}

// ---- dispatch and senders ----

void ClientLogic::dispatch(void* msg, int base, int bound) {
    if (!msg) return;
    const std::int32_t id = messageId(msg);
    // Without the bound an id would reach the next family: platform answer 6 would give 149 + 6 =
    // 155, the slot of timer message 0.
    if (id < 0 || id > bound) return;
    // Slots are filled once and never emptied, so the handler outlives its call.
    const MessageHandler& handler = m_table[static_cast<std::size_t>(base + id)].message;
    if (handler) handler(msg);
}

void ClientLogic::ProcessUIRequest(void* msg) {
    // The hook also sees requests that dispatch then drops for their id or an empty slot, but not
    // null ones.
    if (msg && m_incomingHook) m_incomingHook(msg);
    dispatch(msg, 0, kUIBound);
}
void ClientLogic::ProcessServiceResponse(void* msg) { dispatch(msg, kServiceBase, kServiceBound); }
void ClientLogic::ProcessTimeResponse(void* msg) { dispatch(msg, kTimeBase, kTimeBound); }

void ClientLogic::pass2Engine(void* msg) {
    // The hook is asked before instance(), so a swallowed message does not create the receiver.
    if (m_outgoingHook && m_outgoingHook("L2E", msg)) return;
    Singleton<UIManager>::instance()->processLogicResponse(msg);
}

void ClientLogic::pass2Time(void* msg) {
    if (m_outgoingHook && m_outgoingHook("T2L-req", msg)) return;
    Singleton<TimeManager>::instance()->processClientQuest(msg);
}

void ClientLogic::pass2Service(void* msg) {
    if (m_outgoingHook && m_outgoingHook("S-req", msg)) return;
    Singleton<ServiceManager>::instance()->processClientQuest(msg);
}
