// The HUD's input: buttons to the held key and the jump command, the stick to a direction and a
// walk or rush command (a double tap to one side rushes). The battle scene reads the results.
#include "widgets/BattleUiSupport.h"
#include "battle/ui/GameUILayer.h"
#include "battle/ui/SneakyJoystick.h"
#include "engine/event/Touch.h"
#include "engine/studio/Timeline.h"

namespace {
// Buttons by index, as buttonRects keeps them: attack, skill 1-3, special, jump, holy sword, pet.
enum Button { kAttack = 0, kSkill1, kSkill2, kSkill3, kSpecial, kJump, kHolySword, kPet };
// The first hit wins and jump is tested last, so where its area overlaps another button's, the
// other one takes the touch.
constexpr int kTestOrder[GameUILayer::kButtonCount] = {kAttack, kSkill1, kSkill2, kSkill3, kSpecial, kHolySword, kPet, kJump};
// Indexed by the enum, not by the test order: kJump is 5 and gives 12, kHolySword is 6 and gives
// 11. Reordering the enum means reordering this table too.
constexpr int kKeyOf[GameUILayer::kButtonCount] = {1, 2, 3, 4, 9, 12, 11, 10};
constexpr float kTapTime = 0.2f;
constexpr float kRushTime = 0.5f;
constexpr int kDirUpDown = 1 | 4;
}  // namespace

eng::Node* GameUILayer::buttonIcon(int button) const {
    switch (button) {
    case kAttack: return atkSprite;
    case kSkill1: return skill1Sprite;
    case kSkill2: return skill2Sprite;
    case kSkill3: return skill3Sprite;
    case kSpecial: return spSprite;
    case kJump: return jumpSprite;
    case kHolySword: return holySwordSprite;
    case kPet: return petSprite;
    default: return nullptr;
    }
}

eng::Node* GameUILayer::buttonBg(int button) const {
    switch (button) {
    case kAttack: return atkBg;
    case kSkill1: return skill1Bg;
    case kSkill2: return skill2Bg;
    case kSkill3: return skill3Bg;
    case kSpecial: return spBg;
    case kJump: return jumpBg;
    case kHolySword: return holySwordBg;
    case kPet: return petBg;
    default: return nullptr;
    }
}

eng::Rect GameUILayer::getButtonRect(int button) const {
    return button >= 0 && button < kButtonCount ? buttonRects[static_cast<std::size_t>(button)] : eng::Rect{};
}

// The flag slots do not follow the button indexes: special reads slot 9, holy sword 5, pet 6.
// Special is also the reverse of the others, blocked while its cooldown flag is 0, and skill 3
// needs a ghost instead of an enabled flag. Attack and jump are not blocked here.
bool GameUILayer::buttonBlocked(int button) const {
    switch (button) {
    case kSkill1: return coolDownFlags[1] == 1 || skillEnabled[1] == 0;
    case kSkill2: return coolDownFlags[2] == 1 || skillEnabled[2] == 0;
    case kSkill3: return coolDownFlags[3] == 1 || ghostCount == 0;
    case kSpecial: return coolDownFlags[9] == 0 || skillEnabled[9] == 0;
    case kHolySword: return coolDownFlags[5] == 1 || skillEnabled[5] == 0;
    case kPet: return coolDownFlags[6] == 1 || skillEnabled[6] == 0;
    default: return false;
    }
}

bool GameUILayer::touchBegan(eng::Touch* touch) {
    // The guide points at the stick: the buttons wait until it is pressed.
    if (plotButtonId == 1) return true;
    for (int b : kTestOrder) {
        eng::Node* icon = buttonIcon(b);
        eng::Node* bg = buttonBg(b);
        if (!icon || !bg) continue;
        if (!buttonRects[static_cast<std::size_t>(b)].containsPoint(icon->convertToNodeSpace(touch->getLocation()))) continue;
        const int guided = b == kAttack ? 2 : b == kSkill1 ? 3 : b == kSkill2 ? 4 : b == kSpecial ? 5 : 0;
        // Done ahead of the blocked check, so touching the guided button ends the guide step even
        // when the press itself is refused.
        if (guided != 0 && plotButtonId == guided) {
            bg->removeChildByTag(kGuideFingerTag);
            plotButtonId = 0;
        }
        // The search stops at a blocked button: no later button gets the press, and no finger is
        // recorded, so lifting this one releases nothing.
        if (buttonBlocked(b)) return true;
        buttonTouchId = touch->getId();
        icon->setScale(0.75f);
        if (glowNode) glowNode->removeFromParent();
        battleui::LoadedLayout glow = battleui::loadLayout("csb/battle/guangxiao.csb");
        glowNode = glow.node;
        glowTimeline = glow.timeline;
        glowNode->setPosition(bg->getContentSize().width / 2.f, bg->getContentSize().height / 2.f);
        bg->addChild(glowNode);
        glowNode->setVisible(true);
        glowTimeline->play("play", false, [this] { loopButtoneEffect(); });
        // Jump goes into its own command, past setCurrKey, so it works while another key is held
        // in currKey.
        if (b == kJump) {
            keyCmd = kKeyOf[kJump];
        } else {
            setCurrKey(kKeyOf[b]);
        }
        return true;
    }
    return true;
}

void GameUILayer::touchEnded(eng::Touch* touch) {
    // The finger that holds a button always lets it go, wherever it lifts: a finger slid off
    // into the left half must not leave the hero attacking or jumping every frame.
    if (touch->getId() != buttonTouchId) return;
    releaseButton();
}

// The glow is not removed here: with its end callbacks cleared it stops repeating after the
// current run, and the next press takes the node away. All icons are rescaled because the held
// button's index is not stored.
void GameUILayer::releaseButton() {
    for (int b = 0; b < kButtonCount; ++b) {
        if (eng::Node* icon = buttonIcon(b)) icon->setScale(1.f);
    }
    if (glowTimeline) glowTimeline->clearEndCallbacks();
    keyCmd = 0;
    currKey = 0;
    buttonTouchId = -1;
}

// The first key wins: another is refused until clearKey or releaseButton puts 0 back, and none is
// accepted while waitResult is set.
bool GameUILayer::setCurrKey(int key) {
    if (waitResult || currKey != 0) return false;
    currKey = key;
    return true;
}

void GameUILayer::clearKey() { currKey = 0; }

void GameUILayer::loopButtoneEffect() {
    if (glowTimeline) glowTimeline->play("play", false, [this] { loopButtoneEffect(); });
}

// Advances rushTapState by dt: 0 idle, 1 first press held, 2 released and waiting, 3 rushing. A
// press of 0.1, a gap of 0.1 and a press to the same side go through 1, 2 and 3 and set rushCmd to
// 3; a hold or gap above 0.2 falls back to 0.
int GameUILayer::decodeJoyStick(float dt) {
    if (waitResult) return -1;
    if (!joyStick || !joyStick->getPress()) {
        pressJoy1 = false;
        if (lastDir != 0) {
            switch (rushTapState) {
            case 1:
                tapGapTime = 0.f;
                rushTapState = 2;
                break;
            case 2:
                tapGapTime += dt;
                if (tapGapTime > kTapTime) {
                    rushTapState = 0;
                    lastDir = 0;
                }
                break;
            case 3:
                // A running rush survives the lift: its clock goes on, and the return skips the
                // reset of rushCmd below.
                rushTime += dt;
                if (rushTime > kRushTime) {
                    rushTapState = 0;
                    lastDir = 0;
                }
                return rushCmd;
            default:
                break;
            }
        }
        rushCmd = 1;
        return -1;
    }
    if (plotButtonId == 1) {
        plotButtonId = 0;
        joyStick->removeChildByTag(kGuideFingerTag);
        plotMissionId = 0;
    }
    // Sectors are 45 wide and centred near multiples of 45: 0 gives 0.51 and sector 0, 180 gives
    // 4.51 and sector 4, 350 gives 8.29, which wraps to 0.
    const int sector = static_cast<int>((joyStick->getDegrees() - 22.f) / 45.f + 1.f);
    const int full = dirTable[static_cast<std::size_t>(((sector % 8) + 8) % 8)];
    if (pressJoy1) {
        if (rushTapState == 1) {
            tapHoldTime += dt;
            if (tapHoldTime > kTapTime) rushTapState = 0;  // a long press is no tap
        } else if (rushTapState == 3) {
            rushTime += dt;
            // Held too long, the rush drops to a walk; clearing lastDir makes the next sideways
            // press count as a first tap again.
            if (rushTime > kRushTime) {
                rushCmd = 2;
                rushTapState = 0;
                lastDir = 0;
            }
        }
        return full;
    }
    pressJoy1 = true;
    const int d = full & ~kDirUpDown;
    if (d == 0) {
        rushCmd = 2;
        rushTapState = 0;
    } else if (d == lastDir) {
        if (rushTapState == 0) {
            rushCmd = 2;
            rushTapState = 1;
            tapHoldTime = 0.f;
        } else if (rushTapState == 2) {
            if (tapGapTime <= kTapTime && plotButtonId != 1) {
                rushCmd = 3;
                rushTapState = 3;
                rushTime = 0.f;
            } else if (tapGapTime > kTapTime) {
                rushCmd = 2;
                rushTapState = 0;
            }
        }
    } else {
        rushCmd = 2;
        rushTapState = 1;
        tapHoldTime = 0.f;
    }
    lastDir = d;
    return full;
}
