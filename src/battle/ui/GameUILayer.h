/*
 * Ties a battle screen's widgets, their animation timelines and the player's recorded input into
 * one layer object. An instance comes from create(); init() fills the widget pointers and
 * onEnter() adds the listeners, so a widget getter called before the build returns null. After
 * that, control arrives by three routes: named events, direct calls from the battle scene, and
 * touch or joystick input. All three meet in the same private members, which the inline getters
 * read without changing. Skill slots and on-screen buttons are numbered separately, eleven of one
 * and eight of the other, so an index for one must not be passed where the other is expected.
 */
#pragma once
// The battle's head-up display and input surface. It shows what the fighters and the battle
// logic report through named events (bars, AP and ghost points, cool-down sweeps, seals, the
// boss multi-bar, the timer, waves, combo, the bottle and the pause menu, the story guide) and
// records the player's input (held button, jump, stick direction and walk or rush) for the
// battle scene to read each frame. Requests to the logic leave as E2L messages.
#include "engine/base/Geometry.h"
#include "engine/event/EventListener.h"
#include "engine/scene/Layer.h"

#include <array>
#include <string>

// Forward declarations are enough for types used here through pointers, and they keep the joystick
// headers out of every file that includes this one. A source file that calls a method on such a
// pointer must include the full definition itself. Types stored by value, such as Rect and
// ListenerId, need their complete definition here.
class SneakyJoystick;
class SneakyJoystickSkinnedBase;

namespace eng {
class EventCustom;
class LayerColor;
class ProgressTimer;
class Timeline;
class Touch;
namespace ui {
class LoadingBar;
}
}

// The recorded input is polled, not consumed: a getter such as getCurrKey() returns the stored
// value and leaves it in place. Two reads in one frame therefore agree unless something writes the
// member between them, and a held value is seen again on the next frame.
class GameUILayer : public eng::Layer {
public:
    // Sizes both coolDownFlags and skillEnabled, so the last valid index is 10 and an index of 11
    // would run past both arrays. Raising it adds zero-filled entries to both, but the slot
    // lookups still need a node to return for the new slot.
    static constexpr int kSlotCount = 11;         // skill slots 0 to 10
    // Sizes buttonRects, whose positions run from 0 to 7. It is smaller than kSlotCount, so a loop
    // over slots must not be reused to walk the buttons: slot 8 has no rectangle.
    static constexpr int kButtonCount = 8;        // attack, skill 1-3, SP, jump, holy sword, pet
    static constexpr int kGuideFingerTag = 100;
    static constexpr int kBossBarActionTag = 99;

    // The constructor is protected, so code outside the class and its subclasses cannot construct
    // the layer directly and has to come through here.
    static GameUILayer* create();
    ~GameUILayer() override;

    bool init() override;     // builds the widgets
    void onEnter() override;  // registers the listeners

    // ---- accessors, in slot order ----
    [[nodiscard]] virtual eng::Node* getComboCountText() const { return comboCountText; }
    // These getters are const but hand out non-const raw pointers, so a caller holding a const
    // layer can still move, hide or restyle the widget. They are also virtual: adding, removing or
    // reordering one changes the class's virtual table, and everything compiled against this
    // header must then be rebuilt together.
    [[nodiscard]] virtual eng::Node* getComboFactorText() const { return comboFactorText; }
    [[nodiscard]] virtual eng::ui::LoadingBar* getComboBar() const { return comboBar; }
    [[nodiscard]] virtual eng::ui::LoadingBar* getHeroHpBar() const { return heroHpBar; }
    [[nodiscard]] virtual eng::Node* getHeroIcon() const { return heroIcon; }
    [[nodiscard]] virtual eng::ui::LoadingBar* getOpponentHpBar() const { return opponentHpBar; }
    [[nodiscard]] virtual eng::Node* getOpponentIcon() const { return opponentIcon; }
    [[nodiscard]] virtual eng::Node* getHpBottleButton() const { return hpBottleButton; }
    [[nodiscard]] virtual eng::Node* getGoalText() const { return goalText; }
    [[nodiscard]] virtual eng::Node* getTypeBg() const { return typeBg; }
    [[nodiscard]] virtual eng::Node* getTypeImg() const { return typeImg; }
    [[nodiscard]] virtual eng::Node* getWaveCountText() const { return waveCountText; }
    [[nodiscard]] virtual eng::Node* getHpBg() const { return hpBg; }
    [[nodiscard]] virtual eng::ui::LoadingBar* getHpBar() const { return hpBar; }
    [[nodiscard]] virtual eng::Node* getNameText() const { return nameText; }
    [[nodiscard]] virtual eng::Node* getCountText() const { return countText; }
    [[nodiscard]] virtual eng::Node* getHp2Img() const { return hp2Img; }
    [[nodiscard]] virtual eng::ui::LoadingBar* getWhiteBar() const { return whiteBar; }
    [[nodiscard]] virtual eng::ui::LoadingBar* getDeepBar() const { return deepBar; }
    [[nodiscard]] virtual eng::Node* getTimeText() const { return timeText; }
    [[nodiscard]] virtual eng::Node* getAtkSprite() const { return atkSprite; }
    [[nodiscard]] virtual eng::Node* getSkill1Sprite() const { return skill1Sprite; }
    [[nodiscard]] virtual eng::Node* getSkill2Sprite() const { return skill2Sprite; }
    [[nodiscard]] virtual eng::Node* getSkill3Sprite() const { return skill3Sprite; }
    [[nodiscard]] virtual eng::Node* getSPSprite() const { return spSprite; }
    [[nodiscard]] virtual eng::Node* getJumpSprite() const { return jumpSprite; }
    [[nodiscard]] virtual eng::Node* getHolySwordSprite() const { return holySwordSprite; }
    [[nodiscard]] virtual eng::Node* getPetSprite() const { return petSprite; }
    [[nodiscard]] virtual eng::Node* getAtkBg() const { return atkBg; }
    [[nodiscard]] virtual eng::Node* getSkill1Bg() const { return skill1Bg; }
    [[nodiscard]] virtual eng::Node* getSkill2Bg() const { return skill2Bg; }
    [[nodiscard]] virtual eng::Node* getSkill3Bg() const { return skill3Bg; }
    [[nodiscard]] virtual eng::Node* getSPBg() const { return spBg; }
    [[nodiscard]] virtual eng::Node* getJumpBg() const { return jumpBg; }
    [[nodiscard]] virtual eng::Node* getHolySwordBg() const { return holySwordBg; }
    [[nodiscard]] virtual eng::Node* getPetBg() const { return petBg; }
    [[nodiscard]] virtual eng::Node* getSkill1CDBg() const { return skill1CDBg; }
    [[nodiscard]] virtual eng::Node* getSkill2CDBg() const { return skill2CDBg; }
    [[nodiscard]] virtual eng::Node* getSkill3CDBg() const { return skill3CDBg; }
    [[nodiscard]] virtual eng::Node* getSPCDBg() const { return spCDBg; }
    [[nodiscard]] virtual eng::Node* getHolySwrodCDBg() const { return holySwrodCDBg; }
    [[nodiscard]] virtual eng::Node* getPetCDBg() const { return petCDBg; }
    // Five cool-down texts stand against six cool-down backgrounds: SP has a background but no
    // text. Code that treats the two sets as pairs has to allow for that gap.
    [[nodiscard]] virtual eng::Node* getSkill1CDText() const { return skill1CDText; }
    [[nodiscard]] virtual eng::Node* getSkill2CDText() const { return skill2CDText; }
    [[nodiscard]] virtual eng::Node* getSkill3CDText() const { return skill3CDText; }
    [[nodiscard]] virtual eng::Node* getHolySwordCDText() const { return holySwordCDText; }
    [[nodiscard]] virtual eng::Node* getPetCDText() const { return petCDText; }
    // Skill 3 has no member in this group, although skills 1 and 2, SP, the holy sword and the pet
    // each have one. Attack and jump have neither a node here nor a cool-down background.
    [[nodiscard]] virtual eng::Node* getSkill1Disable() const { return skill1Disable; }
    [[nodiscard]] virtual eng::Node* getSkill2Disable() const { return skill2Disable; }
    [[nodiscard]] virtual eng::Node* getSPDisable() const { return spDisable; }
    [[nodiscard]] virtual eng::Node* getHolySwordDisable() const { return holySwordDisable; }
    [[nodiscard]] virtual eng::Node* getPetDisable() const { return petDisable; }
    // Three sprites are available, while ghostCount is a plain int with no upper limit in its
    // type. A count of 4 would have no fourth sprite to light.
    [[nodiscard]] virtual eng::Node* getGhost1Sprite() const { return ghost1Sprite; }
    [[nodiscard]] virtual eng::Node* getGhost2Sprite() const { return ghost2Sprite; }
    [[nodiscard]] virtual eng::Node* getGhost3Sprite() const { return ghost3Sprite; }
    [[nodiscard]] virtual eng::Node* getPetCount1Sprite() const { return petCount1Sprite; }
    [[nodiscard]] virtual eng::Node* getPetCount2Sprite() const { return petCount2Sprite; }
    [[nodiscard]] virtual eng::Node* getPetCount3Sprite() const { return petCount3Sprite; }
    [[nodiscard]] virtual SneakyJoystick* getJoyStick() const { return joyStick; }
    [[nodiscard]] virtual bool getPressJoy1() const { return pressJoy1; }
    [[nodiscard]] virtual int getLastRushCmd() const { return lastRushCmd; }
    // Lets the caller store the command it has dealt with, so that a later comparison with
    // getRushCmd() can reveal a change. Both values start at 1, so the first comparison finds no
    // difference until one of them is written. The value is stored as given, with no range check.
    virtual void setLastRushCmd(int cmd) { lastRushCmd = cmd; }
    [[nodiscard]] virtual int getRushCmd() const { return rushCmd; }
    [[nodiscard]] virtual int getKeyCmd() const { return keyCmd; }
    [[nodiscard]] virtual int getCurrKey() const { return currKey; }
    [[nodiscard]] virtual int getLastDir() const { return lastDir; }
    [[nodiscard]] virtual bool getWaitResult() const { return waitResult; }
    [[nodiscard]] virtual float getStageTime() const { return stageTime; }
    [[nodiscard]] virtual int getPlotButtonId() const { return plotButtonId; }
    [[nodiscard]] virtual int getPlotMissionId() const { return plotMissionId; }

    // ---- what the battle scene calls ----
    void setTime(float seconds);
    void countDownTime(float dt);
    void showWaveCount(int current, int count);
    void setHeroJob(int job);
    void setOpponentJob(int job);
    void setGoalText(const std::string& text);
    void setupByType(int battleType, bool showTypeImage);
    void clickUnlock();

    // ---- input ----
    bool touchBegan(eng::Touch* touch);
    void touchEnded(eng::Touch* touch);
    bool setCurrKey(int key);
    void clearKey();
    void loopButtoneEffect();
    int decodeJoyStick(float dt);

    // ---- boss multi-bar ----
    float calHpPercent(int hp);
    void setBarCount(int n);
    void setDeepCount(int n);

    // ---- read-only views for the battle scene and tests ----
    [[nodiscard]] int getCoolDownFlag(int slot) const;
    [[nodiscard]] int getSkillEnabled(int slot) const;
    [[nodiscard]] int getGhostCount() const { return ghostCount; }
    [[nodiscard]] int getBarCount() const { return barCount; }
    [[nodiscard]] int getDeepBarCount() const { return deepBarCount; }
    [[nodiscard]] int getBarHp() const { return barHp; }
    [[nodiscard]] int getFirstBarHp() const { return firstBarHp; }
    [[nodiscard]] float getHpPercent() const { return hpPercent; }
    [[nodiscard]] float getDeepPercent() const { return deepPercent; }
    [[nodiscard]] int getButtonTouchId() const { return buttonTouchId; }
    [[nodiscard]] int getRushTapState() const { return rushTapState; }
    // Returned by value, so changing the result does not alter the stored rectangle in
    // buttonRects.
    [[nodiscard]] eng::Rect getButtonRect(int button) const;
    [[nodiscard]] eng::Node* getGlowNode() const { return glowNode; }
    [[nodiscard]] eng::Timeline* getGlowTimeline() const { return glowTimeline; }
    [[nodiscard]] eng::ProgressTimer* getSpProgress() const { return spProgress; }
    [[nodiscard]] eng::Node* getSpShineNode() const { return spShineNode; }
    [[nodiscard]] eng::Node* getPauseButton() const { return pauseButton; }
    [[nodiscard]] eng::LayerColor* getPauseLayer() const { return pauseLayer; }
    // The number passed in counts from 1, while the array behind it counts from 0: point 1 is
    // entry 0 and point 4 is entry 3. Passing 0 would fall before the first entry.
    [[nodiscard]] eng::Node* getHeroApPoint(int i) const;      // 1 to 4
    [[nodiscard]] eng::Node* getOpponentApPoint(int i) const;  // 1 to 4
    [[nodiscard]] eng::Timeline* getHeroApTimeline(int i) const;
    [[nodiscard]] eng::Timeline* getOpponentApTimeline(int i) const;
    [[nodiscard]] eng::Node* getComboNode() const { return comboNode; }
    [[nodiscard]] eng::Timeline* getComboTimeline() const { return comboTimeline; }
    [[nodiscard]] int getComboIdx() const { return comboIdx; }
    [[nodiscard]] bool getHideTime() const { return hideTime; }
    [[nodiscard]] bool getHidePause() const { return hidePause; }
    [[nodiscard]] SneakyJoystickSkinnedBase* getJoystickBase() const { return joystickBase; }

    // The boss bars' six colours, by (bar number - 1) mod 6.
    static const std::array<eng::Color3B, 6> hpColor;

protected:
    // Does no work of its own; the starting state comes from the member initialisers further down,
    // so a new pointer or number needs one there too.
    GameUILayer() = default;

private:
    // ---- build steps ----
    void buildMid();
    // The build steps take no arguments and return nothing, so whatever one hands to another
    // travels through the members. A step that uses a pointer must run after the step that stores
    // it, since the pointer is null until then. A step also cannot report failure through its
    // return value, unlike init(), which returns bool.
    void buildGlow();
    void buildSides();
    void buildButtons();
    void buildCoolDowns();
    void applyInitialLook();
    void buildOpponentPanel();
    void bindButtons();
    void buildSpecialGauge();
    void buildHeroPanel();
    void buildTouch();
    void buildJoystick();
    void buildCombo();
    void setStartValues();

    // ---- event handlers ----
    void startSkillCD(eng::EventCustom* e);
    // The handlers all share one signature that names only the generic event. What a particular
    // event carries is therefore an agreement between sender and handler that the compiler does
    // not check here, and both ends must change together.
    void updateSkillCD(eng::EventCustom* e);
    void updateAp(eng::EventCustom* e);
    void updateHeroHp(eng::EventCustom* e);
    void updateGhost(eng::EventCustom* e);
    void showMonsterHp(eng::EventCustom* e);
    void hideMonsterHp(eng::EventCustom* e);
    void updateMonsterHp(eng::EventCustom* e);
    void readyVictory(eng::EventCustom* e);
    void updateWaveCount(eng::EventCustom* e);
    void updateHpBottlePrice(eng::EventCustom* e);
    void showOpponentHp(eng::EventCustom* e);
    void updateOpponentHp(eng::EventCustom* e);
    void updateOpponentAp(eng::EventCustom* e);
    void updateCombo(eng::EventCustom* e);
    void clearCombo(eng::EventCustom* e);
    void switchSkillEnable(eng::EventCustom* e);
    void updatePetCount(eng::EventCustom* e);
    void startPlot(eng::EventCustom* e);

    // ---- helpers ----
    void endCD(int slot);
    void startHp();
    void endHp();
    void clickHpBottle();
    void clickPause();
    void closePause();
    void exitPause();
    void pauseSweeps(bool paused);
    void placeGuideFinger(int fingerNo, int control, int tipNo);
    void removeGuideFingers();
    // Static, so it has no layer of its own to work on and delivers its results through the two
    // arrays passed by reference. This lets one routine serve both the hero and the opponent. The
    // array size is part of the parameter type, so passing an array of any length but 4 does not
    // compile.
    static void collectApPoints(eng::Node* apBg, std::array<eng::Node*, 4>& points,
                                std::array<eng::Timeline*, 4>& timelines);
    // The two arrays and the hero flag must describe the same side; the compiler accepts a
    // mismatch, because both sides use identical array types. There are four points per side, so a
    // maxAp of 5 would ask for one that has no node.
    void showApPoints(std::array<eng::Node*, 4>& points, std::array<eng::Timeline*, 4>& timelines, int ap, int maxAp,
                      bool hero);
    void releaseButton();
    // The slot lookups bridge slot numbers and separately named pointers. There are only six
    // cool-down background members for eleven slots, so slots cannot map one to one onto them, and
    // a new slot or widget means revisiting each lookup.
    eng::Node* iconOfSlot(int slot) const;
    eng::Node* cdBgOfSlot(int slot) const;
    eng::Node* cdTextOfSlot(int slot) const;
    eng::Node* sealOfSlot(int slot) const;
    eng::Node* buttonIcon(int button) const;
    eng::Node* buttonBg(int button) const;
    bool buttonBlocked(int button) const;

    // ---- members, in declaration order ----
    std::array<eng::Rect, kButtonCount> buttonRects{};
    float tapHoldTime = 0.f;
    float rushTime = 0.f;
    float tapGapTime = 0.f;
    int rushTapState = 0;
    // Zero-filled by the braces, so an entry read before it has been set gives 0 and not garbage.
    std::array<int, 8> dirTable{};
    // A single id, so one finger at a time can be recorded as the one on a button. Starting at -1
    // keeps a real touch id of 0 distinct from the initial state.
    int buttonTouchId = -1;
    std::array<int, kSlotCount> coolDownFlags{};
    std::array<int, kSlotCount> skillEnabled{};
    int ghostCount = 0;
    int barCount = 0;
    // Held apart from barCount, as deepPercent is from hpPercent, so the deep bar can stand at a
    // different bar and fill level from the main one.
    int deepBarCount = 0;
    float deepPercent = 0.f;
    // This and firstBarHp are ints that start at 0. A fraction worked out from them needs a float
    // conversion first, since 30 / 40 in ints gives 0 and not 0.75, and neither may be used as a
    // divisor while it is still 0.
    int barHp = 0;
    int firstBarHp = 0;
    float hpPercent = 0.f;
    int comboIdx = 0;
    eng::Vec2 hpBgPos;
    eng::Node* glowNode = nullptr;
    eng::Timeline* glowTimeline = nullptr;
    eng::Node* spShineNode = nullptr;
    eng::Timeline* spShineTimeline = nullptr;
    eng::ProgressTimer* spProgress = nullptr;
    eng::Node* pauseButton = nullptr;
    std::array<eng::Node*, 4> opponentApPoints{};
    std::array<eng::Timeline*, 4> opponentApTimelines{};
    eng::LayerColor* pauseLayer = nullptr;
    eng::Timeline* pauseTimeline = nullptr;
    // The nineteen entries match the nineteen handlers above that take an EventCustom. Adding a
    // handler with its own listener means raising this size as well, or its id has nowhere to go.
    std::array<eng::ListenerId, 19> listeners{};
    std::array<eng::Node*, 4> heroApPoints{};
    std::array<eng::Timeline*, 4> heroApTimelines{};
    eng::Node* comboNode = nullptr;
    eng::Timeline* comboTimeline = nullptr;

    eng::Node* comboCountText = nullptr;
    // The widget pointers from here on are raw and do not keep their nodes alive. Code that
    // destroys a widget early must also clear its pointer, or the getter will go on returning a
    // dangling address.
    eng::Node* comboFactorText = nullptr;
    eng::ui::LoadingBar* comboBar = nullptr;
    eng::ui::LoadingBar* heroHpBar = nullptr;
    eng::Node* heroIcon = nullptr;
    eng::ui::LoadingBar* opponentHpBar = nullptr;
    eng::Node* opponentIcon = nullptr;
    eng::Node* hpBottleButton = nullptr;
    eng::Node* goalText = nullptr;
    eng::Node* typeBg = nullptr;
    eng::Node* typeImg = nullptr;
    eng::Node* waveCountText = nullptr;
    eng::Node* hpBg = nullptr;
    eng::ui::LoadingBar* hpBar = nullptr;
    eng::Node* nameText = nullptr;
    eng::Node* countText = nullptr;
    eng::Node* hp2Img = nullptr;
    eng::ui::LoadingBar* whiteBar = nullptr;
    eng::ui::LoadingBar* deepBar = nullptr;
    eng::Node* timeText = nullptr;
    eng::Node* atkSprite = nullptr;
    eng::Node* skill1Sprite = nullptr;
    eng::Node* skill2Sprite = nullptr;
    eng::Node* skill3Sprite = nullptr;
    eng::Node* spSprite = nullptr;
    eng::Node* jumpSprite = nullptr;
    eng::Node* holySwordSprite = nullptr;
    eng::Node* petSprite = nullptr;
    eng::Node* atkBg = nullptr;
    eng::Node* skill1Bg = nullptr;
    eng::Node* skill2Bg = nullptr;
    eng::Node* skill3Bg = nullptr;
    eng::Node* spBg = nullptr;
    eng::Node* jumpBg = nullptr;
    eng::Node* holySwordBg = nullptr;
    eng::Node* petBg = nullptr;
    eng::Node* skill1CDBg = nullptr;
    eng::Node* skill2CDBg = nullptr;
    eng::Node* skill3CDBg = nullptr;
    eng::Node* spCDBg = nullptr;
    eng::Node* holySwrodCDBg = nullptr;
    eng::Node* petCDBg = nullptr;
    eng::Node* skill1CDText = nullptr;
    eng::Node* skill2CDText = nullptr;
    eng::Node* skill3CDText = nullptr;
    eng::Node* holySwordCDText = nullptr;
    eng::Node* petCDText = nullptr;
    eng::Node* skill1Disable = nullptr;
    eng::Node* skill2Disable = nullptr;
    eng::Node* spDisable = nullptr;
    eng::Node* holySwordDisable = nullptr;
    eng::Node* petDisable = nullptr;
    eng::Node* ghost1Sprite = nullptr;
    eng::Node* ghost2Sprite = nullptr;
    eng::Node* ghost3Sprite = nullptr;
    eng::Node* petCount1Sprite = nullptr;
    eng::Node* petCount2Sprite = nullptr;
    eng::Node* petCount3Sprite = nullptr;
    SneakyJoystick* joyStick = nullptr;
    bool pressJoy1 = false;
    // Starts at the same value as rushCmd, 1, while keyCmd, currKey and lastDir start at 0;
    // resetting all the input fields to 0 would not restore the initial state.
    int lastRushCmd = 1;
    int rushCmd = 1;
    int keyCmd = 0;
    int currKey = 0;
    int lastDir = 0;
    bool waitResult = false;
    float stageTime = 0.f;
    int plotButtonId = 0;
    int plotMissionId = 0;
    bool hidePause = false;
    bool hideTime = false;

    // Our own bookkeeping (not part of the display).
    eng::Node* midRoot = nullptr;
    eng::Node* leftRoot = nullptr;
    eng::Node* rightRoot = nullptr;
    SneakyJoystickSkinnedBase* joystickBase = nullptr;
    // This id and pauseTouchListener sit outside the listeners array, so a loop over that array
    // does not reach them and each has to be handled by name.
    eng::ListenerId touchListener;
    eng::ListenerId pauseTouchListener;
};
