#pragma once
// A clipped view onto a larger inner container that the player drags.
//
// Children belong to the inner container: addChild, getChildByTag, getChildByName, removeChild,
// removeChildByTag, removeChildByName and removeAllChildren called on a ScrollView (its static
// type) act on the inner container, as do layout files. Name paths (getChildByPath) and timeline
// targets reach the inner container's children through getContentChildByName/ByTag; Node's own
// versions, reached through a Node pointer, see only the inner container itself, which has no
// name. Cloning a scroll view is not supported.
//
// Inner position: the container's bottom-left corner in the view, clamped so the view never shows
// past the content: x in [view width - inner width, 0], y in [view height - inner height, 0].
// Top means the container's top edge at the view's top (y = view height - inner height).
#include "engine/ui/Layout.h"

#include <string_view>

namespace eng::ui {

class ScrollView : public Layout {
public:
    enum class Direction { None, Vertical, Horizontal, Both };

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction d) { m_direction = d; }
    [[nodiscard]] Direction getDirection() const { return m_direction; }
    [[nodiscard]] Layout* getInnerContainer() const { return m_inner; }
    // Never smaller than the view.
    void setInnerContainerSize(Size size);
    [[nodiscard]] Size getInnerContainerSize() const;
    // The view size is the content size.
    void setContentSize(Size size) override;
    void setInnerContainerPosition(Vec2 p);  // clamped
    [[nodiscard]] Vec2 getInnerContainerPosition() const;

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // 0: left / top, 100: right / bottom.
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentVertical(float percent);
    void jumpToPercentBothDirection(Vec2 percent);
    // Moves there over time seconds (eased out when attenuated); a new scroll or jump replaces it.
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    [[nodiscard]] bool isScrolling() const { return m_scrollTime > 0.f; }

    // Children go to the inner container.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    [[nodiscard]] Node* getChildByTag(int tag) const;
    [[nodiscard]] Node* getChildByName(std::string_view name) const;
    template <typename T>
    [[nodiscard]] T* getChildByName(std::string_view name) const { return dynamic_cast<T*>(getChildByName(name)); }
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    [[nodiscard]] const HeadVector<Node*>& getChildren() const;
    [[nodiscard]] Node* getContentChildByName(std::string_view name) const override { return getChildByName(name); }
    [[nodiscard]] Node* getContentChildByTag(int tag) const override { return getChildByTag(tag); }

    [[nodiscard]] const char* getDescription() const override { return "ScrollView"; }

protected:
    ScrollView() = default;
    [[nodiscard]] bool clipsTouches() const override { return true; }
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    Node* createCloneInstance() const override;
    [[nodiscard]] Vec2 clampPosition(Vec2 p) const;
    void scrollTo(Vec2 target, float time, bool attenuated);
    // Called after the inner container's size changed (lists re-place their items).
    virtual void onInnerSizeChanged() {}
    // Called after children were removed through the scroll view's own calls (lists close the gap).
    virtual void onInnerChildrenRemoved() {}

private:
    Layout* m_inner = nullptr;  // owned by the node tree (our child)
    Direction m_direction = Direction::Vertical;
    Vec2 m_scrollFrom, m_scrollTo;
    float m_scrollTime = 0.f;
    float m_scrollElapsed = 0.f;
    bool m_attenuated = false;
};

} // namespace eng::ui
