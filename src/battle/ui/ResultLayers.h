#pragma once
// The popups that end a battle: the victory screens (campaign stage, abyss, tower, arena), the
// defeat screens (stage, arena), the time-over screen and the revive offer. Each plays its
// studio animation, asks the logic for what it still needs, shows the settlement it is sent
// and waits for the tap that leaves the battle. Every popup swallows the touches beneath it.
#include "engine/event/EventListener.h"
#include "engine/scene/Layer.h"

#include <functional>
#include <string>
#include <vector>

struct __L2E_ARENA_RESULT;

namespace eng {
class EventCustom;
class Timeline;
}

// What the eight popups share: the studio file played "in", the music, the tap-to-continue.
class BattlePopupLayer : public eng::Layer {
public:
    ~BattlePopupLayer() override;

    [[nodiscard]] eng::Node* getRoot() const { return m_root; }
    [[nodiscard]] eng::Timeline* getTimeline() const { return m_timeline; }
    // Tap-to-continue is open.
    [[nodiscard]] bool isWaitingForTap() const { return m_tapOpen; }

protected:
    BattlePopupLayer() = default;
    // Swallows every touch, builds the file's node at the window centre and plays "in" once;
    // endIn runs when it ends.
    bool initPopup(const std::string& file);
    virtual void endIn() {}
    // Looping background music "sound/<file>", preloaded, the battle's music stopped.
    static void playTune(const char* file);
    // Removes every listener of the dispatcher (the whole battle's), then one listener on this
    // layer swallows every touch and the first one runs onTap.
    void openTouch(std::function<void()> onTap);
    void listenFor(const std::string& eventName, std::function<void(eng::EventCustom*)> fn);
    eng::Node* widget(const std::string& path) const;

    std::string m_file;
    eng::Node* m_root = nullptr;
    eng::Timeline* m_timeline = nullptr;

private:
    std::vector<eng::ListenerId> m_listeners;
    bool m_tapOpen = false;
    bool m_tapped = false;
};

// A victory screen: a story step of kind 2 sends the player straight to the hall.
class VictoryPopupLayer : public BattlePopupLayer {
public:
    [[nodiscard]] virtual int getToHall() const { return toHall; }
    void startPlot(eng::EventCustom* event);

protected:
    VictoryPopupLayer() = default;
    // Tap-to-continue sending E2L 25 with the to-hall flag.
    void openWinTouch();

    int toHall = 0;
};

// The stage victories (campaign, abyss, tower): the win tune, the settlement sent on
// "STAGE_STAR" and its reward texts, the first-clear frame among them.
class StageWinLayer : public VictoryPopupLayer {
public:
    void onEnter() override;
    virtual void showLayer(eng::EventCustom* event) = 0;

    [[nodiscard]] eng::Node* getGoldText() const { return goldText; }
    [[nodiscard]] eng::Node* getExpText() const { return expText; }
    [[nodiscard]] eng::Node* getFirstGoldText() const { return firstGoldText; }
    [[nodiscard]] eng::Node* getFirstExpText() const { return firstExpText; }
    [[nodiscard]] eng::Node* getFirstFrame() const { return firstFrame; }

protected:
    StageWinLayer() = default;
    // The reward widgets of the popup's file.
    void findRewardTexts();

    eng::Node* goldText = nullptr;
    eng::Node* expText = nullptr;
    eng::Node* firstGoldText = nullptr;
    eng::Node* firstExpText = nullptr;
    eng::Node* firstFrame = nullptr;
};

class GameWinLayer : public StageWinLayer {
public:
    static GameWinLayer* create();
    bool init() override;

    [[nodiscard]] virtual int getLeftSecond() const { return leftSecond; }
    virtual void setLeftSecond(int s) { leftSecond = s; }
    [[nodiscard]] virtual int getHeroHp() const { return heroHp; }
    virtual void setHeroHp(int hp) { heroHp = hp; }
    [[nodiscard]] virtual int getHeroMaxHp() const { return heroMaxHp; }
    virtual void setHeroMaxHp(int hp) { heroMaxHp = hp; }
    [[nodiscard]] virtual eng::Node* getStar1Descript() const { return star1Descript; }
    [[nodiscard]] virtual eng::Node* getStar2Descript() const { return star2Descript; }
    [[nodiscard]] virtual eng::Node* getStar3Descript() const { return star3Descript; }
    [[nodiscard]] virtual eng::Node* getStar1Img() const { return star1Img; }
    [[nodiscard]] virtual eng::Node* getStar2Img() const { return star2Img; }
    [[nodiscard]] virtual eng::Node* getStar3Img() const { return star3Img; }

    void getStar();
    void showLayer(eng::EventCustom* event) override;
    void showStar();
    static std::string getStarText(int kind, int value);

    [[nodiscard]] bool isStarEarned(int i) const { return i >= 0 && i < 3 && starEarned[i]; }

protected:
    GameWinLayer() = default;
    void endIn() override { getStar(); }

private:
    bool starEarned[3] = {};
    int leftSecond = 0;
    int heroHp = 0;
    int heroMaxHp = 0;
    eng::Node* star1Descript = nullptr;
    eng::Node* star2Descript = nullptr;
    eng::Node* star3Descript = nullptr;
    eng::Node* star1Img = nullptr;
    eng::Node* star2Img = nullptr;
    eng::Node* star3Img = nullptr;
};

// The abyss victory; the tower's is the same on its own file.
class AbyssWinLayer : public StageWinLayer {
public:
    static AbyssWinLayer* create();
    bool init() override;

    void getStar();
    void showLayer(eng::EventCustom* event) override;

    [[nodiscard]] eng::Node* getRewardImg() const { return rewardImg; }
    [[nodiscard]] eng::Node* getRewardCountText() const { return rewardCountText; }

protected:
    AbyssWinLayer() = default;
    bool initWithFile(const std::string& file);
    void endIn() override { getStar(); }

private:
    eng::Node* rewardImg = nullptr;
    eng::Node* rewardCountText = nullptr;
};

class TowerWinLayer : public AbyssWinLayer {
public:
    static TowerWinLayer* create();
    bool init() override;

protected:
    TowerWinLayer() = default;
};

// The arena screens' shared widgets and their filling.
struct ArenaResultWidgets {
    eng::Node* goldText = nullptr;
    eng::Node* scoreText = nullptr;
    eng::Node* deltaScoreText = nullptr;
    eng::Node* divisionFrame = nullptr;
    eng::Node* divisionIcon1 = nullptr;
    eng::Node* divisionIcon2 = nullptr;
    void find(const eng::Node* root, const char* owner, const std::string& file);
    void fill(const __L2E_ARENA_RESULT& result) const;
};

// The settlement side of both arena screens (one a victory popup, the other a defeat popup).
class ArenaResultView {
public:
    void setupView(eng::EventCustom* event);
    void setupView(const __L2E_ARENA_RESULT& result);
    [[nodiscard]] const ArenaResultWidgets& getWidgets() const { return widgets; }

protected:
    ArenaResultView() = default;
    ~ArenaResultView() = default;

    ArenaResultWidgets widgets;
};

class ArenaWinLayer : public VictoryPopupLayer, public ArenaResultView {
public:
    static ArenaWinLayer* create();
    bool init() override;
    void onEnter() override;

protected:
    ArenaWinLayer() = default;
    void endIn() override;
};

class ArenaFailLayer : public BattlePopupLayer, public ArenaResultView {
public:
    static ArenaFailLayer* create();
    bool init() override;
    void onEnter() override;

protected:
    ArenaFailLayer() = default;
    void endIn() override;
};

class GameFailLayer : public BattlePopupLayer {
public:
    static GameFailLayer* create();
    bool init() override;
    void onEnter() override;
    void showLayer();

protected:
    GameFailLayer() = default;
    void endIn() override { showLayer(); }
};

class GameTimeOverLayer : public BattlePopupLayer {
public:
    static GameTimeOverLayer* create();
    bool init() override;

    [[nodiscard]] virtual int getHeroHp() const { return heroHp; }
    virtual void setHeroHp(int hp) { heroHp = hp; }
    [[nodiscard]] virtual int getMaxHeroHp() const { return maxHeroHp; }
    virtual void setMaxHeroHp(int hp) { maxHeroHp = hp; }
    [[nodiscard]] virtual int getOpponentHp() const { return opponentHp; }
    virtual void setOpponentHp(int hp) { opponentHp = hp; }
    [[nodiscard]] virtual int getMaxOpponentHp() const { return maxOpponentHp; }
    virtual void setMaxOpponentHp(int hp) { maxOpponentHp = hp; }
    void showLayer();

protected:
    GameTimeOverLayer() = default;
    void endIn() override { showLayer(); }

private:
    int heroHp = 0;
    int maxHeroHp = 0;
    int opponentHp = 0;
    int maxOpponentHp = 0;
};

class ReviveLayer : public BattlePopupLayer {
public:
    static ReviveLayer* create();
    bool init() override;
    void clickOk();
    void clickClose();

protected:
    ReviveLayer() = default;
    void endIn() override;

private:
    // One answer: the first press disables both buttons, then "out" plays and the layer goes.
    void answer(const char* sound, int request);
    bool m_answered = false;
};
