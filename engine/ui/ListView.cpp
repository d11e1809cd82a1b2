/*
 * Places items one after another along the scroll axis. The calls that add, remove or re-space
 * items end in doLayout, which measures the items, sizes the inner container and then positions
 * each item. Resizing that container can call back into doLayout, so m_layingOut stops a nested
 * pass.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

ListView* ListView::create() {
    auto* l = new (std::nothrow) ListView();
    return finishCreate(l, l && l->init());
}

void ListView::setItemsMargin(float margin) {
    m_margin = margin;
    doLayout();
}

void ListView::setDirection(Direction d) {
    // Layout knows two axes, so a direction other than Horizontal becomes Vertical.
    ScrollView::setDirection(d == Direction::Horizontal ? Direction::Horizontal : Direction::Vertical);
    doLayout();
}

void ListView::pushBackCustomItem(Node* item) {
    if (!item) return;
    addChild(item);
    doLayout();
}

void ListView::insertCustomItem(Node* item, std::ptrdiff_t index) {
    if (!item) return;
    const auto& items = getChildren();
    // With three items, index -5 becomes 0 and 9 becomes 3, which appends.
    auto at = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(items.size())));
    // Nodes keep insertion order, so the items after the slot are taken out and put back.
    std::vector<RefPtr<Node>> tail(items.begin() + static_cast<std::ptrdiff_t>(at), items.end());
    // tail is a separate copy whose references keep the detached nodes alive until they are added
    // back. Inserting X at 1 into A, B, C takes out B and C, adds X, then restores both.
    for (auto& n : tail) getInnerContainer()->removeChild(n.get(), false);
    addChild(item);
    for (auto& n : tail) addChild(n.get(), n->getLocalZOrder());
    doLayout();
}

void ListView::removeItem(std::ptrdiff_t index) {
    if (Node* item = getItem(index)) {
        getInnerContainer()->removeChild(item, true);
        doLayout();
    }
}

// An empty list passes -1, which getItem rejects.
void ListView::removeLastItem() { removeItem(static_cast<std::ptrdiff_t>(getItemCount()) - 1); }

void ListView::removeAllItems() {
    removeAllChildren(true);
    doLayout();
}

Node* ListView::getItem(std::ptrdiff_t index) const {
    const auto& items = getChildren();
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(items.size())) return nullptr;
    return items[static_cast<std::size_t>(index)];
}

std::ptrdiff_t ListView::getIndex(const Node* item) const {
    const auto& items = getChildren();
    auto it = std::find(items.begin(), items.end(), item);
    return it == items.end() ? -1 : it - items.begin();
}

Size ListView::itemSize(const Node* item) {
    Size s = item->getContentSize();
    // The absolute scale gives a mirrored item positive room: width 100 at scale -0.5 takes 50.
    return {s.width * std::fabs(item->getScaleX()), s.height * std::fabs(item->getScaleY())};
}

void ListView::onInnerSizeChanged() { doLayout(); }

void ListView::doLayout() {
    if (m_layingOut || !getInnerContainer()) return;
    m_layingOut = true;
    const auto& items = getChildren();
    bool horizontal = getDirection() == Direction::Horizontal;
    float total = 0.f;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Size s = itemSize(items[i]);
        // The margin goes between items only: three of height 50 with margin 10 total 170.
        total += (horizontal ? s.width : s.height) + (i > 0 ? m_margin : 0.f);
    }
    Size view = getContentSize();
    Size inner = horizontal ? Size{total, view.height} : Size{view.width, total};
    setInnerContainerSize(inner);
    // Read back because the container may be larger than requested. With 170 of content in a view
    // 300 high, the cursor starts at 300 and the items stay at the top.
    inner = getInnerContainerSize();
    float cursor = horizontal ? 0.f : inner.height;
    for (Node* item : items) {
        Size s = itemSize(item);
        Vec2 a = item->getAnchorPoint();
        if (horizontal) {
            item->setPosition(cursor + s.width * a.x, s.height * a.y);
            cursor += s.width + m_margin;
        } else {
            // The cursor marks the item's top edge and y grows upward. From cursor 300, height 50
            // and anchor 0.5 give y 275; with margin 10 the next top is 240.
            item->setPosition(s.width * a.x, cursor - s.height * (1.f - a.y));
            cursor -= s.height + m_margin;
        }
    }
    m_layingOut = false;
}

void ListView::jumpToItem(std::ptrdiff_t index, Vec2 positionRatioInView, Vec2 itemAnchor) {
    Node* item = getItem(index);
    if (!item) return;
    // Refreshes positions first, since items may have been resized since the last layout.
    doLayout();
    Size s = itemSize(item);
    Vec2 a = item->getAnchorPoint();
    // Undoes the anchor offset to get the item's lower left corner in container coordinates.
    Vec2 corner = item->getPosition() - Vec2{s.width * a.x, s.height * a.y};
    Vec2 point = corner + Vec2{s.width * itemAnchor.x, s.height * itemAnchor.y};
    Size view = getContentSize();
    Vec2 want{view.width * positionRatioInView.x, view.height * positionRatioInView.y};
    Vec2 pos = getInnerContainerPosition();
    if (getDirection() == Direction::Horizontal) {
        pos.x = want.x - point.x;
    } else {
        // A point appears in the view at container position plus point, so point 150 wanted at 100
        // needs position -50. The other axis keeps its value.
        pos.y = want.y - point.y;
    }
    setInnerContainerPosition(pos);
}

Node* ListView::createCloneInstance() const { return ListView::create(); }

} // namespace eng::ui
