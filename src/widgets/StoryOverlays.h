#pragma once
// Overlays the story steps put on screen: the dialogue box (also used by the hall), the story
// video with its skip button, and the framed guide tip the battle scene keeps.
#include "engine/event/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

#include <string>

struct __L2E_SHOW_DIALOG;

namespace eng {
class EventCustom;
class VideoPlayer;
class Ref;
namespace ui {
class Button;
}
}

// The dialogue box: a speaker on the left or on the right and the shared line text. Each tap
// asks the story logic for the next line (E2L 115); "UPDATE_DIALOG" shows it and
// "COMPLETE_DIALOG" removes the box.
class DialogLayer : public eng::Layer {
public:
    static DialogLayer* create();
    ~DialogLayer() override;

    bool init() override;
    void onEnter() override;

    // "SHOW_DIALOG" and "UPDATE_DIALOG" records; both show the line the same way.
    void setupView(eng::EventCustom* event);
    void setupView(const __L2E_SHOW_DIALOG& dialog);
    using eng::Layer::update;
    void update(eng::EventCustom* event);
    void removeOff();
    bool touchLayer();

    [[nodiscard]] eng::Node* getLeftPortrait() const { return m_leftPortrait; }
    [[nodiscard]] eng::Node* getLeftNameBg() const { return m_leftNameBg; }
    [[nodiscard]] eng::Node* getLeftNameText() const { return m_leftNameText; }
    [[nodiscard]] eng::Node* getRightPortrait() const { return m_rightPortrait; }
    [[nodiscard]] eng::Node* getRightNameBg() const { return m_rightNameBg; }
    [[nodiscard]] eng::Node* getRightNameText() const { return m_rightNameText; }
    [[nodiscard]] eng::Node* getContentText() const { return m_contentText; }

protected:
    DialogLayer() = default;

private:
    eng::Node* m_leftPortrait = nullptr;
    eng::Node* m_leftNameBg = nullptr;
    eng::Node* m_leftNameText = nullptr;
    eng::Node* m_rightPortrait = nullptr;
    eng::Node* m_rightNameBg = nullptr;
    eng::Node* m_rightNameText = nullptr;
    eng::Node* m_contentText = nullptr;
    eng::ListenerId m_updateListener;
    eng::ListenerId m_completeListener;
    eng::ListenerId m_touchListener;
};

// A story video full screen with a skip button. Both endings report the step (E2L 114) once,
// hide the layer and let touches through again; the hidden layer stays in the scene.
class PlotVideoLayer : public eng::LayerColor {
public:
    static PlotVideoLayer* create();
    ~PlotVideoLayer() override;

    bool init() override;

    void showVideo(int videoId, int missionId);
    void clickSkip();
    void videoEventCallback(eng::Ref* sender, int eventType);
    void videoPlayOverCallback();
    [[nodiscard]] virtual int getPlotMissionId() const { return m_plotMissionId; }

    [[nodiscard]] eng::VideoPlayer* getVideoPlayer() const { return m_videoPlayer; }
    [[nodiscard]] eng::ui::Button* getSkipButton() const { return m_skipButton; }

protected:
    PlotVideoLayer() = default;

private:
    void finish();

    eng::Layer* m_barrier = nullptr;
    eng::VideoPlayer* m_videoPlayer = nullptr;
    int m_plotMissionId = 0;
    eng::ui::Button* m_skipButton = nullptr;
    eng::ListenerId m_barrierListener;
    bool m_finished = false;
};

// The framed one-line guide text ("csb/story/tishikuang2.csb").
class PlotTip : public eng::Node {
public:
    static PlotTip* create();

    bool init() override;
    void setupText(const std::string& text);
    void removeOff();

    [[nodiscard]] eng::Node* getLabel() const { return m_label; }

protected:
    PlotTip() = default;

private:
    eng::Node* m_label = nullptr;
};
