// What a renderer walking the tree gets: sprites' quads in draw order, culled to the view, and
// the hook through which a node adds passes of its own around its base drawing.
#include "engine/core/Director.h"
#include "engine/fx/GLProgram.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/EngineFixture.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {
namespace {

std::string writePng(const std::filesystem::path& dir, const std::string& name, std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
    std::string path = (dir / name).string();
    FileUtils::getInstance().writeDataToFile(b, path);
    return path;
}

// A sprite with extra passes drawn below (negative order) or above its own quad; it works out
// its visibility again only when the renderer says its transform changed.
class PassSprite : public Sprite {
public:
    static PassSprite* create(const std::string& file) {
        auto* s = new (std::nothrow) PassSprite();
        return finishCreate(s, s && s->initWithFile(file));
    }
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override {
        flagsSeen.push_back(flags);
        if (flags & Renderer::kTransformDirty) visible = renderer.isVisibleInView(transform, getContentSize());
        if (!visible) return;
        auto pass = [&](Ref* state) {
            QuadCommand q;
            q.init(getGlobalZOrder(), getTexture(), state, BlendFunc::ADDITIVE, {0, 0, 10, 10}, getTextureRect(),
                   transform, flags);
            renderer.addCommand(q);
        };
        pass(below);
        Sprite::draw(renderer, transform, flags);
        pass(above);
    }
    Ref* below = nullptr;
    Ref* above = nullptr;
    std::vector<std::uint32_t> flagsSeen;
    bool visible = false;

private:
    PassSprite() = default;
};

class RendererTest : public EngineFixture {};

TEST_F(RendererTest, SpritesDrawInTreeOrderCulledToTheViewFromTheRenderHook) {
    const std::string png = writePng(writableDir(), "box.png", 100, 50);
    auto* parent = Sprite::create(png);
    parent->setPosition(200, 200);
    parent->setGlobalZOrder(3.f);
    auto* back = Sprite::create(png);
    auto* front1 = Sprite::create(png);
    auto* front2 = Sprite::create(png);
    auto* hidden = Sprite::create(png);
    hidden->setVisible(false);
    hidden->addChild(Sprite::create(png));  // a hidden subtree draws nothing
    auto* away = Sprite::create(png);
    away->setPosition(5000, 5000);
    auto* noPicture = Sprite::create("ui/common/not_there.png");
    parent->addChild(front1);
    parent->addChild(hidden);
    parent->addChild(back, -1);
    parent->addChild(away);
    parent->addChild(noPicture);
    parent->addChild(front2);
    scene()->addChild(parent);
    front1->setBlendFunc(BlendFunc::ADDITIVE);
    front1->setTextureRect({0, 0, 40, 20});
    GLProgramState* grey = GLProgramState::getOrCreateWithGLProgramName(GLProgram::kPositionTextureColor);
    front2->setProgramState(grey);

    Renderer renderer;
    Director::getInstance().setRenderHook([&](Scene* s) { renderer.render(s); });
    step();
    const auto& cmds = renderer.getCommands();
    std::vector<const Node*> owners;
    for (const QuadCommand& q : cmds) owners.push_back(q.getOwner());
    EXPECT_EQ(owners, (std::vector<const Node*>{back, parent, front1, front2}));
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[1].getGlobalZOrder(), 3.f);
    EXPECT_EQ(cmds[1].getTexture(), parent->getTexture());
    EXPECT_EQ(cmds[1].getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(cmds[1].getProgramState(), nullptr);
    // Node to world: the parent's bottom-left corner sits at its position minus half its size.
    EXPECT_EQ(cmds[1].getTransform().apply({0, 0}), (Vec2{150, 175}));
    EXPECT_EQ(cmds[2].getBlendFunc(), BlendFunc::ADDITIVE);
    EXPECT_EQ(cmds[2].getTextureRect(), (Rect{0, 0, 40, 20}));
    EXPECT_EQ(cmds[2].getQuad(), (Rect{0, 0, 40, 20}));
    EXPECT_EQ(cmds[3].getProgramState(), grey);

    // Each render starts a fresh list; a scrolled-away parent takes its children along.
    parent->setPosition(-3000, 200);
    step();
    EXPECT_TRUE(renderer.getCommands().empty());
    Director::getInstance().setRenderHook(nullptr);
}

TEST_F(RendererTest, ANodeAddsPassesAroundItsOwnQuadAndSeesWhenItsTransformChanged) {
    const std::string png = writePng(writableDir(), "hero.png", 64, 64);
    auto* holder = Node::create();
    auto* sprite = PassSprite::create(png);
    sprite->setPosition(480, 320);
    holder->addChild(sprite);
    scene()->addChild(holder);
    Ref* below = GLProgramState::create(GLProgramCache::getInstance().getGLProgram(GLProgram::kPositionColor));
    Ref* above = GLProgramState::create(GLProgramCache::getInstance().getGLProgram(GLProgram::kPositionTextureColor));
    sprite->below = below;
    sprite->above = above;

    Renderer renderer;
    renderer.render(scene());
    ASSERT_EQ(renderer.getCommands().size(), 3u);
    EXPECT_EQ(renderer.getCommands()[0].getProgramState(), below);
    EXPECT_EQ(renderer.getCommands()[1].getProgramState(), nullptr);  // the sprite itself
    EXPECT_EQ(renderer.getCommands()[2].getProgramState(), above);
    EXPECT_EQ(renderer.getCommands()[2].getBlendFunc(), BlendFunc::ADDITIVE);

    renderer.render(scene());         // nothing moved
    holder->setPositionX(-2000);      // the parent moves: the sprite's world transform changes
    renderer.render(scene());
    EXPECT_EQ(sprite->flagsSeen, (std::vector<std::uint32_t>{Renderer::kTransformDirty, 0u, Renderer::kTransformDirty}));
    EXPECT_TRUE(renderer.getCommands().empty());  // now off the view

    // A smaller view culls what the window would show; a view change counts as a change.
    holder->setPositionX(0);
    renderer.setViewRect({0, 0, 100, 100});
    renderer.render(scene());
    EXPECT_TRUE(renderer.getCommands().empty());
    renderer.setViewRect({400, 300, 100, 100});
    renderer.render(scene());
    EXPECT_EQ(renderer.getCommands().size(), 3u);
}

TEST_F(RendererTest, AColourLayersOpacityDimsItsFillOnlyWhileAPanelsFadesWhatItHolds) {
    const std::string png = writePng(writableDir(), "panel.png", 40, 40);
    auto* dim = LayerColor::create({10, 10, 10, 127});
    auto* onDim = Sprite::create(png);
    onDim->setPosition(100, 100);
    dim->addChild(onDim);
    auto* fading = Node::create();
    fading->setOpacity(100);
    auto* inFade = Sprite::create(png);
    inFade->setPosition(300, 100);
    inFade->setOpacity(200);
    fading->addChild(inFade);
    dim->addChild(fading);
    scene()->addChild(dim);

    // Rendering the whole scene, and a subtree on its own (its ancestors' opacity counts).
    Renderer renderer;
    for (Node* root : std::vector<Node*>{scene(), onDim}) {
        renderer.render(root);
        std::map<const Node*, int> alpha;
        for (const QuadCommand& q : renderer.getCommands()) alpha[q.getOwner()] = q.getColor().a;
        if (root == scene()) {
            EXPECT_EQ(alpha[dim], 127) << "the backdrop keeps its own dimness";
            EXPECT_EQ(alpha[inFade], 200 * 100 / 255) << "a plain node still fades its children";
        }
        EXPECT_EQ(alpha[onDim], 255) << "a popup on the backdrop is drawn opaque";
    }
}

} // namespace
} // namespace eng
