// Every layout under res/csb as the player sees it, built as the screens place it:
// - where a screen rests (the end of "in") and in every section it plays after that, its panel
//   is shown (visible, not faded out, at about its full size);
// - at rest every widget lies inside the scroll view or clipping panel that holds it, else inside
//   its popup's rectangle (a popup is centred on the window), the design screen (a screen) or its
//   own file's rectangle (a file placed into a list, a cell or onto a widget);
// - every picture has a size, so that it shows while its file is missing;
// - no button is covered at its centre by a picture or touchable widget drawn after it (a mark
//   lying wholly on the button is part of it);
// - no two texts of one screen overlap (a text the code fills counts with a few letters), the
//   battle's HUD files being one screen;
// - every text and title is in the sample's language.
// A finding the game means to have is listed once in kExceptions with its reason.
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/StudioLoader.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>

namespace eng {
namespace {
namespace fs = std::filesystem;

constexpr Rect kScreen{0.f, 0.f, 960.f, 640.f};
constexpr float kSlack = 1.f;
constexpr std::size_t kFilledLetters = 4;  // letters a text the code fills counts with  // px a widget may stand over an edge (rounding of the authoring tool)

enum class Check { Rest, Inside, Sized, Covered, TextOverTexts, Hud, Language };

const char* checkName(Check c) {
    switch (c) {
    case Check::Rest: return "rest";
    case Check::Inside: return "inside";
    case Check::Sized: return "sized";
    case Check::Covered: return "covered";
    case Check::TextOverTexts: return "text over text";
    case Check::Hud: return "hud";
    case Check::Language: return "language";
    }
    return "?";
}

struct Exception {
    const char* file;
    Check check;
    const char* what;  // the widget's path (for two texts: "a + b"), or the section
    const char* reason;
};

// Findings the game means to have.
const std::vector<Exception> kExceptions = {
    {"csb/everyday/mission_reward.csb", Check::Covered, "bg_img/jump_button",
     "\"jump_button\" and \"take_bound_button\" share one place: a mission's state shows one of them"},
    {"csb/everyday/mission_reward.csb", Check::TextOverTexts, "bg_img/jump_button + bg_img/take_bound_button",
     "the two buttons of one place, never shown together"},
    {"csb/everyday/mission_reward2.csb", Check::Covered, "bg_img/jump_button",
     "\"jump_button\" and \"take_bound_button\" share one place: a mission's state shows one of them"},
    {"csb/everyday/mission_reward2.csb", Check::TextOverTexts, "bg_img/jump_button + bg_img/take_bound_button",
     "the two buttons of one place, never shown together"},
};

// Where the code puts a file's root. Files with a size not listed here are centred on the window
// (screens and popups); files placed into a list, a cell or onto a widget must keep inside their
// own rectangle; files of no size are effects placed on a target point and have no edges to keep.
enum class Place { Centred, OwnRect, At, OnTarget };
struct Placement {
    const char* file;
    Place place;
    Vec2 anchor;
    Vec2 point;
};
const Placement kPlacements[] = {
    {"csb/home/home_left.csb", Place::At, {0.f, 0.5f}, {0.f, 320.f}},     // hugs the window's left
    {"csb/home/home_right.csb", Place::At, {1.f, 0.5f}, {960.f, 320.f}},  // and its right edge
    {"csb/battle/battle_left.csb", Place::At, {0.f, 0.f}, {0.f, 320.f}},
    {"csb/battle/battle_right.csb", Place::At, {0.f, 0.f}, {960.f, 320.f}},
    {"csb/story/duihuazuo.csb", Place::At, {0.f, 0.f}, {0.f, 0.f}},
    {"csb/battle/combo.csb", Place::At, {0.f, 0.f}, {95.f, 414.f}},
    {"csb/story/duihuayou.csb", Place::At, {0.f, 0.f}, {960.f, 0.f}},
    // Rows, cells and boxes placed inside another screen.
    {"csb/abyss/abysschoose.csb", Place::OwnRect, {}, {}},
    {"csb/dungeons/dungeons1.csb", Place::OwnRect, {}, {}},
    {"csb/dungeons/dungeons4.csb", Place::OwnRect, {}, {}},
    {"csb/everyday/mission_reward.csb", Place::OwnRect, {}, {}},
    {"csb/everyday/mission_reward2.csb", Place::OwnRect, {}, {}},
    {"csb/hero/herochoose.csb", Place::OwnRect, {}, {}},
    {"csb/hero/sweep_node.csb", Place::OwnRect, {}, {}},
    {"csb/shop/package_item.csb", Place::OwnRect, {}, {}},
    {"csb/shop/shop_package1.csb", Place::OwnRect, {}, {}},
    {"csb/shop/shop_package2.csb", Place::OwnRect, {}, {}},
    {"csb/shop/shop_package3.csb", Place::OwnRect, {}, {}},
    {"csb/proving/provingstand.csb", Place::OwnRect, {}, {}},
    {"csb/pvp/divisionlist.csb", Place::OwnRect, {}, {}},
    {"csb/pvp/pvplist.csb", Place::OwnRect, {}, {}},
    {"csb/tower/tower_base.csb", Place::OwnRect, {}, {}},
    {"csb/tower/tower_body.csb", Place::OwnRect, {}, {}},
    {"csb/tower/tower_get2.csb", Place::OwnRect, {}, {}},
    {"csb/story/tishikuang.csb", Place::OwnRect, {}, {}},
    {"csb/story/tishikuang2.csb", Place::OwnRect, {}, {}},
};

std::vector<std::string> layoutFiles() {
    std::vector<std::string> out;
    const fs::path root(sampleResourceRoot());
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(root / "csb", ec)) {
        if (e.is_regular_file() && e.path().extension() == ".csb") out.push_back(fs::relative(e.path(), root).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string pathOf(const Node* n, const Node* root) {
    std::string path;
    for (; n != nullptr && n != root; n = n->getParent()) {
        // The inner container of a scroll view is no step of a name path.
        if (dynamic_cast<const ui::ScrollView*>(n->getParent()) != nullptr &&
            n == static_cast<const ui::ScrollView*>(n->getParent())->getInnerContainer())
            continue;
        const std::string step = n->getName().empty() ? "#" + std::to_string(n->getTag()) : n->getName();
        path = path.empty() ? step : step + "/" + path;
    }
    return path;
}

Rect worldRect(const Node* n) {
    const Size s = n->getContentSize();
    return n->getNodeToWorldTransform().applyRect({0.f, 0.f, s.width, s.height});
}

bool within(const Rect& inner, const Rect& outer) {
    return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
           inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

// Shown at rest: visible and not faded out, itself and up to the root.
bool shown(const Node* n) {
    for (; n != nullptr; n = n->getParent()) {
        if (!n->isVisible() || (n->getOpacity() == 0 && n->cascadesOpacity())) return false;
    }
    return true;
}

// Draws a picture, or takes touches: what hides a button drawn before it. A picture lying wholly on
// the button (an icon, a mark) is part of it and takes no touch.
bool covers(const Node* n, const Node* button) {
    const auto* widget = dynamic_cast<const ui::Widget*>(n);
    if ((widget == nullptr || !widget->isTouchEnabled()) && within(worldRect(n), worldRect(button))) return false;
    if (const auto* w = dynamic_cast<const ui::Widget*>(n); w != nullptr && w->isTouchEnabled()) return true;
    if (const auto* s = dynamic_cast<const Sprite*>(n)) return !s->getTexturePath().empty();
    if (const auto* i = dynamic_cast<const ui::ImageView*>(n)) return !i->getTexturePath().empty();
    if (const auto* b = dynamic_cast<const ui::LoadingBar*>(n)) return !b->getTexturePath().empty();
    if (dynamic_cast<const ui::Button*>(n) != nullptr || dynamic_cast<const ui::CheckBox*>(n) != nullptr) return true;
    if (const auto* l = dynamic_cast<const ui::Layout*>(n)) return !l->getBackGroundImage().empty();
    return false;
}

bool tappable(const Node* n) {
    if (dynamic_cast<const ui::Button*>(n) != nullptr || dynamic_cast<const ui::CheckBox*>(n) != nullptr) return true;
    const auto* w = dynamic_cast<const ui::Widget*>(n);
    return w != nullptr && w->isTouchEnabled() && dynamic_cast<const ui::ScrollView*>(n) == nullptr;
}

// The text a node shows, and the box its letters fill (the estimate of the headless size: half the
// font size per character, the font size per line, placed in the node's box by its alignment).
struct Ink {
    std::string text;
    Rect box;
};
std::optional<Ink> inkOf(const Node* n) {
    const AffineTransform t = n->getNodeToWorldTransform();
    const Size s = n->getContentSize();
    if (const auto* text = dynamic_cast<const ui::Text*>(n)) {
        // A text the code fills (a name, a count) counts with a few letters.
        const std::string shownText = text->getString().empty() ? std::string(kFilledLetters, 'x') : text->getString();
        float w = 0.f;
        std::vector<std::string> lines;
        for (std::size_t a = 0, b; a <= shownText.size(); a = b + 1) {
            b = shownText.find('\n', a);
            if (b == std::string::npos) b = shownText.size();
            lines.push_back(shownText.substr(a, b - a));
        }
        for (const auto& l : lines) w = std::max(w, static_cast<float>(ui::utf8Length(l)) * text->getFontSize() / 2.f);
        const float h = static_cast<float>(lines.size()) * text->getFontSize();
        if (s.width <= 0.f || s.height <= 0.f) {
            // Empty in the file, so of no size yet: the filled text sits on the node's anchor.
            const Vec2 a = n->getAnchorPoint();
            return Ink{shownText, t.applyRect({-w * a.x, -h * a.y, w, h})};
        }
        w = std::min(w, s.width);
        const float hh = std::min(h, s.height);
        const auto align = text->getTextHorizontalAlignment();
        const float x = align == TextHAlignment::Left    ? 0.f
                        : align == TextHAlignment::Right ? s.width - w
                                                             : (s.width - w) / 2.f;
        return Ink{shownText, t.applyRect({x, (s.height - hh) / 2.f, w, hh})};
    }
    if (const auto* button = dynamic_cast<const ui::Button*>(n)) {
        // A title is drawn in the middle of its button.
        const std::string& title = button->getTitleText();
        if (title.empty()) return std::nullopt;
        const float w = std::min(s.width, static_cast<float>(ui::utf8Length(title)) * button->getTitleFontSize() / 2.f);
        const float h = std::min(s.height, button->getTitleFontSize());
        return Ink{title, t.applyRect({(s.width - w) / 2.f, (s.height - h) / 2.f, w, h})};
    }
    if (const auto* atlas = dynamic_cast<const ui::TextAtlas*>(n)) {
        if (atlas->getString().empty()) return std::nullopt;
        return Ink{atlas->getString(), t.applyRect({0.f, 0.f, s.width, s.height})};
    }
    if (const auto* bm = dynamic_cast<const ui::TextBMFont*>(n)) {
        if (bm->getString().empty()) return std::nullopt;
        return Ink{bm->getString(), t.applyRect({0.f, 0.f, s.width, s.height})};
    }
    return std::nullopt;
}

bool overlaps(const Rect& a, const Rect& b) {
    const float w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    const float h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return w > kSlack && h > kSlack;
}

// Letters of the scripts the sample's own texts must not use (Han, kana, Hangul).
bool foreignScript(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = c;
        std::size_t n = 1;
        if (c >= 0xf0 && i + 3 < s.size()) {
            cp = (c & 0x07u) << 18 | (s[i + 1] & 0x3fu) << 12 | (s[i + 2] & 0x3fu) << 6 | (s[i + 3] & 0x3fu);
            n = 4;
        } else if (c >= 0xe0 && i + 2 < s.size()) {
            cp = (c & 0x0fu) << 12 | (s[i + 1] & 0x3fu) << 6 | (s[i + 2] & 0x3fu);
            n = 3;
        } else if (c >= 0xc0 && i + 1 < s.size()) {
            cp = (c & 0x1fu) << 6 | (s[i + 1] & 0x3fu);
            n = 2;
        }
        if ((cp >= 0x3040 && cp <= 0x30ff) || (cp >= 0x3400 && cp <= 0x9fff) || (cp >= 0xac00 && cp <= 0xd7af) ||
            (cp >= 0xf900 && cp <= 0xfaff))
            return true;
        i += n;
    }
    return false;
}

class LayoutCheckTest : public EngineFixture {
protected:
    struct Built {
        Node* root = nullptr;
        Timeline* timeline = nullptr;
        Place place = Place::Centred;
    };

    Built build(const std::string& file) {
        Built b;
        b.root = StudioLoader::createNode(file);
        b.timeline = StudioLoader::createTimeline(file);
        const Placement* p = nullptr;
        for (const Placement& q : kPlacements)
            if (file == q.file) p = &q;
        const Size size = b.root->getContentSize();
        if (p != nullptr) {
            b.place = p->place;
            b.root->setAnchorPoint(p->anchor);
            b.root->setPosition(p->point);
        } else {
            b.place = size.width > 0.f && size.height > 0.f ? Place::Centred : Place::OnTarget;
            b.root->setAnchorPoint({0.5f, 0.5f});
            b.root->setPosition({kScreen.size.width / 2.f, kScreen.size.height / 2.f});
        }
        scene()->addChild(b.root);
        b.root->runAction(b.timeline);
        return b;
    }

    void finding(const std::string& file, Check check, const std::string& what, const std::string& detail) {
        for (const Exception& e : kExceptions) {
            if (file == e.file && check == e.check && what == e.what) {
                m_used.insert(&e);
                return;
            }
        }
        ADD_FAILURE() << file << ": " << checkName(check) << ": " << what << ": " << detail;
    }

    // An exception that no longer matches anything is stale: the layout was mended.
    void expectNoStaleExceptions(Check check) const {
        for (const Exception& e : kExceptions) {
            if (e.check == check && m_used.count(&e) == 0)
                ADD_FAILURE() << e.file << ": " << checkName(check) << ": " << e.what << ": a stale exception";
        }
    }

    std::set<const Exception*> m_used;
};

// The panel a screen shows: its "bg_img", else the root.
Node* panelOf(Node* root) {
    Node* bg = root->getChildByName("bg_img");
    return bg != nullptr ? bg : root;
}

TEST_F(LayoutCheckTest, EveryScreenShowsItsPanelWhereItRestsAndInTheSectionsAfterItsOpening) {
    for (const std::string& file : layoutFiles()) {
        Built b = build(file);
        const TimelineData* data = b.timeline->getData();
        if (data == nullptr) {
            b.root->removeFromParent();
            continue;
        }
        const bool opens = data->section("in") != nullptr;
        for (const TimelineSection& s : data->sections) {
            if (s.name == "out") continue;
            // A screen opens with "in" and rests at its end, then plays the others; a popup
            // without "in" opens with its first section and rests at its end.
            std::vector<int> frames;
            if (s.name == "in" || (!opens && data->section("out") != nullptr)) {
                frames.push_back(s.end);
            } else if (opens) {
                for (int f = s.start; f <= s.end; ++f) frames.push_back(f);
            }
            for (int f : frames) {
                b.timeline->gotoFrameAndPause(f);
                Node* panel = panelOf(b.root);
                const float sx = std::fabs(panel->getScaleX() * b.root->getScaleX());
                const float sy = std::fabs(panel->getScaleY() * b.root->getScaleY());
                if (!shown(panel) || sx < 0.9f || sy < 0.9f || sx > 1.1f || sy > 1.1f) {
                    std::ostringstream o;
                    o << "frame " << f << ": the panel is " << (shown(panel) ? "shown" : "not shown") << " at opacity "
                      << int(panel->getOpacity()) << ", scale " << sx << " x " << sy;
                    finding(file, Check::Rest, s.name, o.str());
                    break;
                }
            }
        }
        b.root->removeFromParent();
    }
    expectNoStaleExceptions(Check::Rest);
}

class LayoutAtRestTest : public LayoutCheckTest {
protected:
    // The file built and brought to the end of its opening.
    Built atRest(const std::string& file) {
        Built b = build(file);
        if (const TimelineData* data = b.timeline->getData()) {
            if (const TimelineSection* in = data->section("in")) b.timeline->gotoFrameAndPause(in->end);
        }
        return b;
    }
};

TEST_F(LayoutAtRestTest, EveryWidgetLiesOnTheScreenOrInsideWhatHoldsIt) {
    for (const std::string& file : layoutFiles()) {
        Built b = atRest(file);
        if (b.place != Place::OnTarget) {
            const Rect own = worldRect(b.root);
            b.root->visitInDrawOrder(
                [&](Node* n) {
                    if (n == b.root) return;
                    const Size s = n->getContentSize();
                    if (s.width <= 0.f || s.height <= 0.f) return;
                    // The nearest scroll view or clipping panel holds it (a scroll view's content
                    // may run past its edges along the scroll).
                    const bool popup = b.place == Place::Centred && (own.size.width < kScreen.size.width ||
                                                                      own.size.height < kScreen.size.height);
                    Rect holder = b.place == Place::OwnRect || popup ? own : kScreen;
                    std::string holderName = b.place == Place::OwnRect ? "its file's rectangle"
                                             : popup                  ? "the popup's rectangle"
                                                                      : "the screen";
                    for (Node* p = n->getParent(); p != nullptr && p != b.root; p = p->getParent()) {
                        if (auto* sv = dynamic_cast<ui::ScrollView*>(p)) {
                            holder = worldRect(sv);
                            const Rect inner = worldRect(sv->getInnerContainer());
                            using D = ui::ScrollView::Direction;
                            if (sv->getDirection() == D::Horizontal || sv->getDirection() == D::Both) {
                                holder.origin.x = std::min(holder.minX(), inner.minX());
                                holder.size.width = std::max(worldRect(sv).maxX(), inner.maxX()) - holder.origin.x;
                            }
                            if (sv->getDirection() == D::Vertical || sv->getDirection() == D::Both) {
                                holder.origin.y = std::min(holder.minY(), inner.minY());
                                holder.size.height = std::max(worldRect(sv).maxY(), inner.maxY()) - holder.origin.y;
                            }
                            holderName = pathOf(sv, b.root);
                            break;
                        }
                        if (p->clipsDrawing()) {
                            holder = worldRect(p);
                            holderName = pathOf(p, b.root);
                            break;
                        }
                    }
                    const Rect r = worldRect(n);
                    if (!within(r, holder)) {
                        std::ostringstream o;
                        o << "spans x " << r.minX() << " to " << r.maxX() << ", y " << r.minY() << " to " << r.maxY()
                          << ", outside " << holderName << " (x " << holder.minX() << " to " << holder.maxX() << ", y "
                          << holder.minY() << " to " << holder.maxY() << ")";
                        finding(file, Check::Inside, pathOf(n, b.root), o.str());
                    }
                },
                true);
        }
        b.root->removeFromParent();
    }
    expectNoStaleExceptions(Check::Inside);
}

TEST_F(LayoutAtRestTest, NoButtonIsCoveredAtItsCentreByAWidgetDrawnAfterIt) {
    for (const std::string& file : layoutFiles()) {
        Built b = atRest(file);
        std::vector<Node*> order;
        b.root->visitInDrawOrder([&](Node* n) { order.push_back(n); });
        for (std::size_t i = 0; i < order.size(); ++i) {
            Node* button = order[i];
            if (!tappable(button) || !shown(button)) continue;
            const Vec2 centre = button->getWorldCenter();
            for (std::size_t j = i + 1; j < order.size(); ++j) {
                Node* later = order[j];
                bool inside = false;
                for (Node* p = later; p != nullptr; p = p->getParent()) inside = inside || p == button;
                if (inside || !covers(later, button) || !shown(later) || !later->hitTest(centre)) continue;
                finding(file, Check::Covered, pathOf(button, b.root), "under " + pathOf(later, b.root));
                break;
            }
        }
        b.root->removeFromParent();
    }
    expectNoStaleExceptions(Check::Covered);
}

TEST_F(LayoutAtRestTest, NoTwoTextsOfAFileOverlap) {
    for (const std::string& file : layoutFiles()) {
        Built b = atRest(file);
        std::vector<std::pair<Node*, Ink>> texts;
        b.root->visitInDrawOrder([&](Node* n) {
            if (!shown(n)) return;
            if (auto ink = inkOf(n)) texts.emplace_back(n, *ink);
        });
        for (std::size_t i = 0; i < texts.size(); ++i) {
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                if (!overlaps(texts[i].second.box, texts[j].second.box)) continue;
                finding(file, Check::TextOverTexts,
                        pathOf(texts[i].first, b.root) + " + " + pathOf(texts[j].first, b.root),
                        "\"" + texts[i].second.text + "\" and \"" + texts[j].second.text + "\"");
            }
        }
        b.root->removeFromParent();
    }
    expectNoStaleExceptions(Check::TextOverTexts);
}

TEST_F(LayoutAtRestTest, EveryPictureHasASizeThatShowsWhileItsFileIsMissing) {
    for (const std::string& file : layoutFiles()) {
        Built b = build(file);
        b.root->visitInDrawOrder(
            [&](Node* n) {
                std::string picture;
                if (const auto* s = dynamic_cast<const Sprite*>(n)) picture = s->getTexturePath();
                if (const auto* i = dynamic_cast<const ui::ImageView*>(n)) picture = i->getTexturePath();
                if (const auto* l = dynamic_cast<const ui::LoadingBar*>(n)) picture = l->getTexturePath();
                if (const auto* bt = dynamic_cast<const ui::Button*>(n)) picture = bt->getNormalTexturePath();
                const Size s = n->getContentSize();
                if (!picture.empty() && (s.width <= 0.f || s.height <= 0.f))
                    finding(file, Check::Sized, pathOf(n, b.root), "\"" + picture + "\" has no size");
            },
            true);
        b.root->removeFromParent();
    }
    expectNoStaleExceptions(Check::Sized);
}

// The battle's HUD is one screen of four files: the middle one centred, the side ones on the
// window's left and right middle, the combo panel at its place over the hero's side.
TEST_F(LayoutAtRestTest, TheBattleHudFilesKeepTheirTextsAndButtonsClearOfEachOther) {
    auto* hud = Node::create();
    scene()->addChild(hud);
    const struct {
        const char* file;
        Vec2 anchor, point;
    } parts[] = {
        {"csb/battle/battle_mid.csb", {0.5f, 0.5f}, {480.f, 320.f}},
        {"csb/battle/battle_left.csb", {0.f, 0.f}, {0.f, 320.f}},
        {"csb/battle/battle_right.csb", {0.f, 0.f}, {960.f, 320.f}},
        {"csb/battle/combo.csb", {0.f, 0.f}, {95.f, 414.f}},
    };
    for (const auto& p : parts) {
        Node* n = StudioLoader::createNode(p.file);
        n->setAnchorPoint(p.anchor);
        n->setPosition(p.point);
        hud->addChild(n);
    }
    const std::string file = "csb/battle (the HUD)";
    std::vector<std::pair<Node*, Ink>> texts;
    std::vector<Node*> order;
    hud->visitInDrawOrder([&](Node* n) {
        order.push_back(n);
        if (auto ink = inkOf(n)) texts.emplace_back(n, *ink);
    });
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            if (overlaps(texts[i].second.box, texts[j].second.box))
                finding(file, Check::Hud, pathOf(texts[i].first, hud) + " + " + pathOf(texts[j].first, hud),
                        "two texts overlap");
        }
    }
    // Every text and button clear of the pictures of the other files (a bar's name under the
    // hero's panel, the combo panel over the bottle).
    auto fileOf = [&](const Node* n) {
        while (n->getParent() != hud) n = n->getParent();
        return n;
    };
    for (Node* a : order) {
        const bool isText = inkOf(a).has_value();
        if (!isText && !tappable(a)) continue;
        const Rect ra = isText ? inkOf(a)->box : worldRect(a);
        for (Node* c : order) {
            if (c == hud || fileOf(c) == fileOf(a) || !covers(c, a) || !overlaps(ra, worldRect(c))) continue;
            finding(file, Check::Hud, pathOf(a, hud) + " + " + pathOf(c, hud), "a picture of another file meets it");
            break;
        }
    }
    expectNoStaleExceptions(Check::Hud);
}

TEST_F(LayoutAtRestTest, EveryTextIsInTheSamplesLanguage) {
    for (const std::string& file : layoutFiles()) {
        Built b = build(file);
        b.root->visitInDrawOrder(
            [&](Node* n) {
                std::string shownText;
                if (auto ink = inkOf(n)) shownText = ink->text;
                if (const auto* button = dynamic_cast<const ui::Button*>(n)) shownText = button->getTitleText();
                if (foreignScript(shownText)) finding(file, Check::Language, pathOf(n, b.root), "\"" + shownText + "\"");
            },
            true);
        b.root->removeFromParent();
    }
    expectNoStaleExceptions(Check::Language);
}

}  // namespace
}  // namespace eng
