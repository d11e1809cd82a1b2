#pragma once
// A scroll view whose children are items laid out in order, one after the other, with a margin
// between them. Vertical lists put the first item at the top, left-aligned; horizontal lists put
// it at the left, bottom-aligned. The inner container grows to fit the items (never below the
// view). Layout is immediate after every change through the list's own calls; call doLayout
// after resizing items yourself.
#include "engine/ui/ScrollView.h"

#include <vector>

namespace eng::ui {

class ListView : public ScrollView {
public:
    static ListView* create();

    void setItemsMargin(float margin);
    [[nodiscard]] float getItemsMargin() const { return m_margin; }
    void setDirection(Direction d);

    void pushBackCustomItem(Node* item);
    // Index clamped to 0..size.
    void insertCustomItem(Node* item, std::ptrdiff_t index);
    void removeItem(std::ptrdiff_t index);  // out of range: nothing
    void removeLastItem();
    void removeAllItems();
    [[nodiscard]] Node* getItem(std::ptrdiff_t index) const;  // nullptr out of range
    [[nodiscard]] const HeadVector<Node*>& getItems() const { return getChildren(); }
    [[nodiscard]] std::ptrdiff_t getIndex(const Node* item) const;  // -1 when not an item
    [[nodiscard]] std::size_t getItemCount() const { return getChildren().size(); }

    // Scrolls so that the item's point at itemAnchor lands at positionRatioInView of the view
    // (clamped to the content). Out-of-range index: nothing.
    void jumpToItem(std::ptrdiff_t index, Vec2 positionRatioInView, Vec2 itemAnchor);
    void doLayout();

    [[nodiscard]] const char* getDescription() const override { return "ListView"; }

protected:
    ListView() = default;
    void onInnerSizeChanged() override;
    void onInnerChildrenRemoved() override { doLayout(); }
    Node* createCloneInstance() const override;

private:
    [[nodiscard]] static Size itemSize(const Node* item);
    float m_margin = 0.f;
    bool m_layingOut = false;
};

} // namespace eng::ui
