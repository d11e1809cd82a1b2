#pragma once
// The controller: keeps the game state, runs each state's enter action and frame function, and
// routes every message. View requests (E2L), timer messages (T2L) and platform answers come in
// through the three dispatchers; logic-to-view records, timer requests and platform requests
// go out through pass2Engine, pass2Time and pass2Service. Everything is immediate: a message
// is handled to its end, with every message it causes, before the call returns.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "services/Singleton.h"

enum E_GAME_STATE : std::int32_t {
    GAME_STATE_NONE = 0,         // before the first change
    GAME_STATE_SYSTEM_LOAD = 1,
    GAME_STATE_LOGIN = 2,
    GAME_STATE_BATTLE = 3,
    GAME_STATE_HALL = 4,
    GAME_STATE_SPLASH = 5,
};

class ClientLogic : public Singleton<ClientLogic> {
public:
    // Slot layout of the one handler table.
    static constexpr int kUIBound = 148;        // E2L ids 0 to 148 at slots 0 to 148
    static constexpr int kServiceBase = 149;    // platform answers 0 to 5
    static constexpr int kServiceBound = 5;
    static constexpr int kTimeBase = 155;       // T2L ids 0 to 26
    static constexpr int kTimeBound = 26;
    static constexpr int kFrameBase = 182;      // game states 0 to 5
    static constexpr int kSlotCount = 188;

    ClientLogic();  // fills the controller's own slots, then runs the wiring (see setWiring)
    ClientLogic(const ClientLogic&) = delete;
    ClientLogic& operator=(const ClientLogic&) = delete;

    // A change to the current state is ignored; otherwise the new state's enter action runs
    // before this returns (state 1 also sends timer request 0).
    void ChangeState(E_GAME_STATE state);
    // Runs the current state's frame function, if it has one; in the battle and the hall the
    // timer then delivers what is due.
    void mainLoop(float dt);

    // Dispatchers: a null message, an id out of range or an empty slot is dropped silently.
    void ProcessUIRequest(void* msg);        // E2L 0 to 148
    void ProcessServiceResponse(void* msg);  // platform answers 0 to 5
    void ProcessTimeResponse(void* msg);     // T2L 0 to 26

    // Senders; each creates its receiver on first use.
    void pass2Engine(void* msg);   // to UIManager::processLogicResponse
    void pass2Time(void* msg);     // to TimeManager::processClientQuest
    void pass2Service(void* msg);  // to ServiceManager::processClientQuest

    [[nodiscard]] E_GAME_STATE getCurrState() const { return m_currState; }
    [[nodiscard]] E_GAME_STATE getLastState() const { return m_lastState; }

    // ---- registration ----
    // The controller knows nothing above it: the hall rules, the chapter logic and the battle
    // fill its table. The wiring is set once at start-up by the app; it runs in the constructor
    // of every controller (tests that destroy the singletons get a filled table again), and at
    // once on a controller built before it was set. It must not ask for the controller
    // singleton (it runs inside the constructor): it gets the controller as its argument.
    using Wiring = void (*)(ClientLogic& logic);
    static void setWiring(Wiring wiring);

    // A handler gets the sender's record, which lives only for the call.
    using MessageHandler = std::function<void(void* msg)>;
    using FrameHandler = std::function<void(float dt)>;
    using EnterAction = std::function<void()>;
    // One handler per id; filling a slot twice or an id outside its range is a programmer error
    // (asserted).
    void onRequest(int id, MessageHandler handler);  // E2L 0 to 148
    void onService(int id, MessageHandler handler);  // platform answers 0 to 5
    void onTime(int id, MessageHandler handler);     // T2L 0 to 26
    void onEnter(E_GAME_STATE state, EnterAction action);
    void onFrame(E_GAME_STATE state, FrameHandler handler);

    // Calls into an upper layer's singleton, made for the wiring: each passes the forward hook
    // first (see setForwardHook) and makes the singleton on its first call, never before.
    // forwardRecord passes a copy of the record msg points at.
    template <typename Target, typename Arg>
    void forwardRecord(const char* target, void* msg, void (Target::*op)(Arg));
    template <typename Target>
    void forwardNone(const char* target, void (Target::*op)());
    template <typename Target, typename Value>
    void forwardValue(const char* target, void (Target::*op)(Value), Value value);
    // The same as table handlers, for a slot that makes one call.
    template <typename Target, typename Arg>
    [[nodiscard]] MessageHandler record(const char* target, void (Target::*op)(Arg)) {
        return [this, target, op](void* msg) { forwardRecord(target, msg, op); };
    }
    template <typename Target>
    [[nodiscard]] MessageHandler none(const char* target, void (Target::*op)()) {
        return [this, target, op](void*) { forwardNone(target, op); };
    }
    template <typename Target, typename Value>
    [[nodiscard]] MessageHandler value(const char* target, void (Target::*op)(Value), Value v) {
        return [this, target, op, v](void*) { forwardValue(target, op, v); };
    }

    // Test seam: sees every call the wiring makes into SystemLogic, ChapterLogic and GameCore
    // through the forward calls above, by target name ("SystemLogic::showHallHero") with the
    // address and size of the argument it passes (a copy of the record, the value, or nullptr
    // and 0). Returning true swallows the call. Empty by default.
    using ForwardHook = std::function<bool(const char* target, const void* arg, std::size_t size)>;
    void setForwardHook(ForwardHook hook) { m_forwardHook = std::move(hook); }

    // Test seam on the senders: called first in pass2Engine ("L2E"), pass2Time ("T2L-req") and
    // pass2Service ("S-req") with the message address; returning true swallows the message.
    using OutgoingHook = std::function<bool(const char* family, const void* msg)>;
    void setOutgoingHook(OutgoingHook hook) { m_outgoingHook = std::move(hook); }
    // Test seam on ProcessUIRequest: sees every view request (E2L) with its address before the
    // dispatch, whoever sends it (hall screens, the battle scene, actors); it only watches.
    using IncomingHook = std::function<void(const void* msg)>;
    void setIncomingHook(IncomingHook hook) { m_incomingHook = std::move(hook); }

    // Whether a table slot holds a handler (tests walk the table with it).
    [[nodiscard]] bool hasSlot(int slot) const;

private:
    // One table slot holds a message handler (slots 0 to 181) or a frame function (182 to 187).
    struct Slot {
        MessageHandler message;
        FrameHandler frame;
    };

    void setMessage(int slot, MessageHandler handler);
    void dispatch(void* msg, int base, int bound);
    void applyWiring();

    void exitGameMode(E_GAME_STATE state);
    void enterGameMode(E_GAME_STATE state);

    [[nodiscard]] bool intercept(const char* target, const void* arg, std::size_t size) const {
        return m_forwardHook && m_forwardHook(target, arg, size);
    }

    static inline Wiring s_wiring = nullptr;

    std::array<Slot, kSlotCount> m_table{};
    std::array<EnterAction, GAME_STATE_SPLASH + 1> m_enter{};
    E_GAME_STATE m_lastState = GAME_STATE_NONE;
    E_GAME_STATE m_currState = GAME_STATE_NONE;
    bool m_wired = false;
    ForwardHook m_forwardHook;
    OutgoingHook m_outgoingHook;
    IncomingHook m_incomingHook;
};

template <typename Target, typename Arg>
void ClientLogic::forwardRecord(const char* target, void* msg, void (Target::*op)(Arg)) {
    using Record = std::remove_cvref_t<Arg>;
    Record copy = *static_cast<const Record*>(msg);  // the sender's record lives only for the call
    if (intercept(target, &copy, sizeof copy)) return;
    (Singleton<Target>::instance()->*op)(std::move(copy));
}

template <typename Target>
void ClientLogic::forwardNone(const char* target, void (Target::*op)()) {
    if (intercept(target, nullptr, 0)) return;
    (Singleton<Target>::instance()->*op)();
}

template <typename Target, typename Value>
void ClientLogic::forwardValue(const char* target, void (Target::*op)(Value), Value value) {
    if (intercept(target, &value, sizeof value)) return;
    (Singleton<Target>::instance()->*op)(value);
}
