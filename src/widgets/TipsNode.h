#pragma once
// The toast: a short animated panel with one line of text from "csb/za/tips.csb". It plays the
// timeline "play" once and removes itself from its parent at the end, so callers add it and
// forget it:
//   auto* tip = TipsNode::create();
//   tip->setupText(StringData::shared()->stringFromKey(GameUtils::format("buy_vit_err%d", code)));
//   tip->setPosition(GameUtils::winSize.width / 2, GameUtils::winSize.height / 2);
//   layer->addChild(tip, 100);
#include "engine/scene/Node.h"

#include <string>

namespace eng::ui {
class Text;
}

class TipsNode : public eng::Node {
public:
    // Autoreleased; null only when the node cannot be initialised.
    static TipsNode* create();

    bool init() override;

    // Sets the text of "Image_1/Text_1"; a layout without that label logs once and shows none.
    void setupText(const std::string& text);

    // Removes the toast from its parent (the end of "play").
    void removeOff();

    [[nodiscard]] eng::ui::Text* getTextLabel() const { return m_text; }

    void update(float dt) override;

protected:
    TipsNode() = default;

private:
    eng::ui::Text* m_text = nullptr;  // inside our own child tree; lives as long as we do
};
