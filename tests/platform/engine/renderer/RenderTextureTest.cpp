#include "engine/renderer/RenderTexture.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/ClipStack.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/HeadlessStage.h"
#include "support/ImageCompare.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace {

using engine::BlendFunc;
using engine::Color3B;
using engine::Color4B;
using engine::Director;
using engine::Image;
using engine::RenderTexture;
using engine::Sprite;
using engine::Texture2D;
using engine::Vec2;

const std::string kReferences = std::string(SALON_TEST_DATA_DIR) + "/references/";
// llvmpipe is bit-exact on one Mesa; 2 levels a channel on 0.2 % of the pixels leave room for a point
// release moving an edge.
const testing_support::ImageTolerance kTolerance{2, 0.002};

// A stage, a running empty scene and a fresh writable folder; lines logged meanwhile are kept.
class RenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _stage = std::make_unique<engine::HeadlessStage>(128, 128);
        if (!_stage->isReady()) GTEST_SKIP() << "no GL: " << _stage->getFailureReason();
        engine::FileUtils::getInstance()->setWritablePath(_folder.path());
        Director::getInstance()->runWithScene(engine::Scene::create());
        _stage->step();
        engine::setLogObserver([this](const std::string& line) { _logged.push_back(line); });
    }

    void TearDown() override
    {
        engine::setLogObserver(nullptr);
        _stage.reset();
    }

    engine::Renderer* renderer() { return Director::getInstance()->getRenderer(); }

    bool logged(const std::string& part) const
    {
        for (const std::string& line : _logged)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // An autoreleased texture, or a sprite, showing the picture (the image is released).
    static Texture2D* textureOf(Image* image)
    {
        Texture2D* texture = Texture2D::createWithImage(image);
        image->release();
        return texture;
    }
    static Sprite* spriteOf(Image* image)
    {
        Texture2D* texture = textureOf(image);
        return texture ? Sprite::createWithTexture(texture) : nullptr;
    }

    // A plain rectangle of one colour, its bottom-left corner at the position.
    static Sprite* block(float x, float y, float w, float h, const Color3B& color)
    {
        Sprite* s = Sprite::create();
        s->setTextureRect(engine::Rect(0, 0, w, h));
        s->setColor(color);
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(x, y);
        return s;
    }

    // Pixel (x, y) from the top-left of an image read back upright.
    static Color4B pixel(Image* image, int x, int y) { return image->getPixel(x, y); }

    testing_support::TempDir _folder;
    std::unique_ptr<engine::HeadlessStage> _stage;
    std::vector<std::string> _logged;
};

bool sameColor(const Color4B& a, const Color4B& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

::testing::AssertionResult isColor(const Color4B& actual, const Color4B& expected)
{
    if (sameColor(actual, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                         << ", " << int(actual.a) << ") instead of (" << int(expected.r) << ", "
                                         << int(expected.g) << ", " << int(expected.b) << ", " << int(expected.a)
                                         << ")";
}

// A brush stamp in the manner of the smear canvases: the brush's alpha reveals a target picture (the
// texel under the brush, found from the brush's place in target pixels), tinted per stamp.
const char* const kStampFragmentShader = R"(
precision highp float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D s_texture_target;
uniform vec2 v_texCoord_target;
uniform vec2 v_texSize_paint;
uniform vec2 v_texSize_target;
uniform vec4 u_tint;
void main()
{
    vec4 brush = texture2D(u_texture, v_texCoord);
    if (brush.a <= 0.0) discard;
    vec2 at = (v_texCoord_target + v_texCoord * v_texSize_paint) / v_texSize_target;
    gl_FragColor = v_fragmentColor * texture2D(s_texture_target, at) * u_tint * brush.a;
}
)";

TEST_F(RenderTextureTest, StampsWithACustomProgramMatchTheReference)
{
    RenderTexture* canvas = RenderTexture::create(128, 128);
    ASSERT_NE(canvas, nullptr);
    // A soft 16 px disc.
    Sprite* brush = spriteOf(testing_support::makePicture(16, 16, [](int x, int y) {
        float d = std::hypot(x + 0.5f - 8.0f, y + 0.5f - 8.0f);
        float a = std::fmax(0.0f, std::fmin(1.0f, (8.0f - d) / 3.0f));
        return Color4B(255, 255, 255, static_cast<uint8_t>(std::lround(a * 255)));
    }));
    Texture2D* target = textureOf(testing_support::makePicture(
        128, 128, [](int x, int y) { return testing_support::quartersPixel(x, y, 128, 128); }));
    ASSERT_NE(brush, nullptr);
    ASSERT_NE(target, nullptr);

    engine::GLProgram* program =
        engine::GLProgram::createWithByteArrays(engine::GLProgram::getStandardVertexShader(), kStampFragmentShader);
    ASSERT_NE(program, nullptr);
    brush->setGLProgram(program);
    engine::ProgramState* state = brush->getGLProgramState();
    state->setUniformTexture("s_texture_target", target);
    state->setUniformVec2("v_texSize_paint", 16, 16);
    state->setUniformVec2("v_texSize_target", 128, 128);
    brush->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);

    // A wave across the canvas; each stamp bound, drawn and executed before the next is bound.
    const int stamps = 40;
    for (int i = 0; i < stamps; ++i) {
        float x = 8.0f + i * 112.0f / (stamps - 1);
        float y = 64.0f + 40.0f * std::sin(i * 0.3f);
        float t = static_cast<float>(i) / (stamps - 1);
        state->setUniformVec2("v_texCoord_target", x - 8.0f, 128.0f - (y + 8.0f));
        state->setUniformVec4("u_tint", 1.0f - 0.6f * t, 0.5f + 0.5f * t, 1.0f, 1.0f);
        brush->setPosition(x, y);
        canvas->begin();
        brush->visit();
        canvas->end();
        renderer()->executeQueuedCommands();
    }

    Image* image = canvas->newImage();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(testing_support::matchesReference(image, kReferences + "render_texture_stamps.png",
                                                  "render_texture_stamps", _stage->getRendererString(), kTolerance));
    // Beyond the reference: the far corners were never stamped.
    EXPECT_TRUE(isColor(pixel(image, 0, 0), Color4B(0, 0, 0, 0)));
    EXPECT_TRUE(isColor(pixel(image, 127, 127), Color4B(0, 0, 0, 0)));
    image->release();
}

TEST_F(RenderTextureTest, ReadBackKeepsEveryPixelAndFlipsOnRequest)
{
    // Opaque colours of every kind and fully transparent pixels: both survive exactly.
    auto pattern = [](int x, int y) {
        if ((x + y) % 7 == 0) return Color4B(0, 0, 0, 0);
        return Color4B(static_cast<uint8_t>(x * 4 + y), static_cast<uint8_t>(255 - y * 4),
                       static_cast<uint8_t>((x * y) & 0xFF), 255);
    };
    Image* original = testing_support::makePicture(64, 64, pattern);
    original->retain();
    Sprite* sprite = spriteOf(original);
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setBlendFunc(BlendFunc::DISABLE);

    RenderTexture* canvas = RenderTexture::create(64, 64);
    ASSERT_NE(canvas, nullptr);
    canvas->begin();
    sprite->visit();
    canvas->end();
    renderer()->executeQueuedCommands();

    Image* upright = canvas->newImage(true);
    Image* asDrawn = canvas->newImage(false);
    ASSERT_NE(upright, nullptr);
    ASSERT_NE(asDrawn, nullptr);
    ASSERT_EQ(upright->getWidth(), 64);
    ASSERT_EQ(upright->getHeight(), 64);
    EXPECT_FALSE(upright->hasPremultipliedAlpha());
    int wrong = 0;
    int wrongFlip = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (!sameColor(upright->getPixel(x, y), original->getPixel(x, y))) ++wrong;
            if (!sameColor(asDrawn->getPixel(x, 63 - y), original->getPixel(x, y))) ++wrongFlip;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(wrongFlip, 0);
    asDrawn->release();
    original->release();
    upright->release();
}

TEST_F(RenderTextureTest, TranslucentPixelsSurviveASecondRoundTripExactly)
{
    // Straight colours at every alpha: the first read-back is what premultiplied storage can hold; from
    // then on, texture -> canvas -> image changes nothing.
    Sprite* sprite = spriteOf(testing_support::makePicture(32, 32, [](int x, int y) {
        return Color4B(static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8), 200,
                       static_cast<uint8_t>((x * 32 + y) * 255 / 1023));
    }));
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setBlendFunc(BlendFunc::DISABLE);

    auto drawAndRead = [&](Sprite* s) {
        RenderTexture* canvas = RenderTexture::create(32, 32);
        canvas->begin();
        s->visit();
        canvas->end();
        renderer()->executeQueuedCommands();
        return canvas->newImage();
    };
    Image* first = drawAndRead(sprite);
    ASSERT_NE(first, nullptr);
    first->retain();
    Sprite* again = spriteOf(first);
    ASSERT_NE(again, nullptr);
    again->setAnchorPoint(Vec2(0, 0));
    again->setBlendFunc(BlendFunc::DISABLE);
    Image* second = drawAndRead(again);
    ASSERT_NE(second, nullptr);
    testing_support::ImageDifference d = testing_support::compareImages(*second, *first, 0);
    EXPECT_TRUE(d.sameSize);
    EXPECT_EQ(d.outliers, 0) << "largest difference " << d.largestDelta;
    first->release();
    second->release();
}

TEST_F(RenderTextureTest, DisplaySpriteShowsThePictureUprightCentredOnThePosition)
{
    RenderTexture* canvas = RenderTexture::create(32, 32);
    ASSERT_NE(canvas, nullptr);
    Sprite* quarters = spriteOf(testing_support::makePicture(
        32, 32, [](int x, int y) { return testing_support::quartersPixel(x, y, 32, 32); }));
    ASSERT_NE(quarters, nullptr);
    quarters->setAnchorPoint(Vec2(0, 0));
    canvas->begin();
    quarters->visit();
    canvas->end();

    ASSERT_NE(canvas->getSprite(), nullptr);
    EXPECT_EQ(canvas->getSprite()->getParent(), canvas);
    EXPECT_TRUE(canvas->getSprite()->isFlippedY());
    canvas->setPosition(64, 64);
    Director::getInstance()->getRunningScene()->addChild(canvas);
    // The stamp above is queued first, so the frame fills the canvas before showing it.
    _stage->step();

    engine::FramePixels frame = _stage->readFrame();
    // The picture spans 48..80 on both axes; red is its top-left quarter, white its bottom-right.
    EXPECT_TRUE(isColor(frame.at(52, 52), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(isColor(frame.at(76, 52), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(isColor(frame.at(52, 76), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(isColor(frame.at(76, 76), Color4B(255, 255, 255, 255)));
    EXPECT_TRUE(isColor(frame.at(46, 64), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(isColor(frame.at(81, 64), Color4B(0, 0, 0, 255)));
}

TEST_F(RenderTextureTest, DrawsANodeAsIfItHadNoParent)
{
    engine::Node* parent = engine::Node::create();
    parent->setPosition(300, -200);
    parent->setScale(3.0f);
    parent->setRotation(30.0f);
    Sprite* child = block(10, 20, 8, 4, Color3B(0, 255, 0));
    parent->addChild(child);
    Director::getInstance()->getRunningScene()->addChild(parent);

    RenderTexture* canvas = RenderTexture::create(64, 64);
    ASSERT_NE(canvas, nullptr);
    // As inside a draw traversal: the director's matrix holds some node's transform.
    Director::getInstance()->pushMatrix();
    Director::getInstance()->loadMatrix(child->getNodeToWorldTransform());
    canvas->beginWithClear(0, 0, 1, 1);
    child->visit();
    canvas->end();
    Director::getInstance()->popMatrix();
    renderer()->executeQueuedCommands();

    Image* image = canvas->newImage();
    ASSERT_NE(image, nullptr);
    // Own position, one pixel per point, origin bottom-left: x 10..18, y 20..24 from the bottom.
    EXPECT_TRUE(isColor(pixel(image, 10, 63 - 20), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(isColor(pixel(image, 17, 63 - 23), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(isColor(pixel(image, 9, 63 - 20), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(isColor(pixel(image, 18, 63 - 20), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(isColor(pixel(image, 10, 63 - 24), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(isColor(pixel(image, 10, 63 - 19), Color4B(0, 0, 255, 255)));
    image->release();
}

TEST_F(RenderTextureTest, BeginKeepsTheContentAndBeginWithClearReplacesIt)
{
    RenderTexture* canvas = RenderTexture::create(16, 16);
    ASSERT_NE(canvas, nullptr);
    Image* fresh = canvas->newImage();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(isColor(pixel(fresh, 8, 8), Color4B(0, 0, 0, 0))) << "a new render texture is transparent";
    fresh->release();

    Sprite* left = block(0, 0, 8, 16, Color3B(255, 0, 0));
    Sprite* right = block(8, 0, 8, 16, Color3B(0, 255, 0));
    canvas->begin();
    left->visit();
    canvas->end();
    canvas->begin();
    right->visit();
    canvas->end();
    renderer()->executeQueuedCommands();
    Image* both = canvas->newImage();
    EXPECT_TRUE(isColor(pixel(both, 2, 8), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(isColor(pixel(both, 12, 8), Color4B(0, 255, 0, 255)));
    both->release();

    canvas->beginWithClear(0, 0, 0, 0);
    right->visit();
    canvas->end();
    renderer()->executeQueuedCommands();
    Image* cleared = canvas->newImage();
    EXPECT_TRUE(isColor(pixel(cleared, 2, 8), Color4B(0, 0, 0, 0)));
    EXPECT_TRUE(isColor(pixel(cleared, 12, 8), Color4B(0, 255, 0, 255)));
    cleared->release();

    canvas->clear(1, 1, 0, 1);
    renderer()->executeQueuedCommands();
    Image* yellow = canvas->newImage();
    EXPECT_TRUE(isColor(pixel(yellow, 12, 8), Color4B(255, 255, 0, 255)));
    yellow->release();
}

TEST_F(RenderTextureTest, NestedBeginEndRestoresFramebufferAndViewport)
{
    RenderTexture* outer = RenderTexture::create(64, 64);
    RenderTexture* inner = RenderTexture::create(16, 16);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    // Kept past the frame below, which drains the autorelease pool.
    outer->retain();
    inner->retain();

    outer->beginWithClear(1, 0, 0, 1);
    inner->beginWithClear(0, 0, 1, 1);
    block(0, 0, 8, 8, Color3B(255, 255, 255))->visit();
    inner->end();
    // Back in the outer texture with its own projection and viewport: a block at (40, 40) lands there.
    block(40, 40, 8, 8, Color3B(0, 255, 0))->visit();
    outer->end();
    // And back on screen.
    Director::getInstance()->getRunningScene()->addChild(block(100, 0, 28, 28, Color3B(255, 255, 0)));
    _stage->step();

    Image* big = outer->newImage();
    Image* small = inner->newImage();
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(isColor(pixel(small, 2, 13), Color4B(255, 255, 255, 255)));
    EXPECT_TRUE(isColor(pixel(small, 12, 2), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(isColor(pixel(big, 44, 63 - 44), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(isColor(pixel(big, 2, 63 - 2), Color4B(255, 0, 0, 255))) << "the inner block stayed inside";
    EXPECT_TRUE(isColor(pixel(big, 36, 63 - 44), Color4B(255, 0, 0, 255)));
    engine::FramePixels frame = _stage->readFrame();
    EXPECT_TRUE(isColor(frame.at(110, 120), Color4B(255, 255, 0, 255)));
    EXPECT_TRUE(isColor(frame.at(90, 120), Color4B(0, 0, 0, 255)));
    big->release();
    small->release();
    outer->release();
    inner->release();
}

// A canvas stamped again and again, each stamp executed at once (a stroke's touch segments), stays bound
// between its stamps; whatever draws next (another target, the screen) finds its own framebuffer and
// viewport back.
TEST_F(RenderTextureTest, StampsExecutedOneAfterAnotherKeepTheirTargetBoundAndTheRestFindTheirsBack)
{
    RenderTexture* canvas = RenderTexture::create(32, 32);
    RenderTexture* other = RenderTexture::create(16, 16);
    ASSERT_TRUE(canvas && other);
    canvas->retain();
    other->retain();

    const uint64_t bindsBefore = engine::ClipStack::getFramebufferBindCount();
    for (int i = 0; i < 8; ++i) {
        canvas->begin();
        block(4.0f * i, 0, 4, 4, Color3B(255, 255, 255))->visit();
        canvas->end();
        renderer()->executeQueuedCommands();
    }
    EXPECT_EQ(engine::ClipStack::getFramebufferBindCount() - bindsBefore, 1u) << "bound once for eight stamps";

    // Another target next: the canvas's framebuffer is left, and the other's viewport is its own.
    other->beginWithClear(0, 0, 1, 1);
    block(0, 0, 4, 4, Color3B(0, 255, 0))->visit();
    other->end();
    renderer()->executeQueuedCommands();
    // Then the screen, in the frame's own viewport.
    Director::getInstance()->getRunningScene()->addChild(block(100, 0, 28, 28, Color3B(255, 255, 0)));
    canvas->begin();
    block(0, 28, 4, 4, Color3B(255, 0, 0))->visit();
    canvas->end();
    renderer()->executeQueuedCommands();
    _stage->step();

    Image* painted = canvas->newImage();
    Image* second = other->newImage();
    ASSERT_TRUE(painted && second);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(isColor(pixel(painted, 4 * i + 2, 30), Color4B(255, 255, 255, 255))) << "stamp " << i;
    EXPECT_TRUE(isColor(pixel(painted, 2, 2), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(isColor(pixel(painted, 20, 10), Color4B(0, 0, 0, 0))) << "nothing else reached the canvas";
    EXPECT_TRUE(isColor(pixel(second, 2, 14), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(isColor(pixel(second, 10, 2), Color4B(0, 0, 255, 255)));
    engine::FramePixels frame = _stage->readFrame();
    EXPECT_TRUE(isColor(frame.at(110, 120), Color4B(255, 255, 0, 255)));
    EXPECT_TRUE(isColor(frame.at(2, 126), Color4B(0, 0, 0, 255))) << "no stamp on the screen";
    painted->release();
    second->release();
    canvas->release();
    other->release();
}

// Point sampling lent to a target's draws: kept across that target's stamps begun one right after another
// while each lends it again (switched once), and given back before anything else reads the picture: the
// same target begun without lending, another target, the screen.
TEST_F(RenderTextureTest, LentPointSamplingStaysOnlyWithTheLenderAndComesBackBeforeAnyoneElseDraws)
{
    // Two texels, black and white, shown eight times wider: filtered, the middle of the picture is grey.
    const uint8_t texels[8] = {0, 0, 0, 255, 255, 255, 255, 255};
    Image* image = new Image();
    ASSERT_TRUE(image->initWithRawData(texels, sizeof texels, 2, 1, 8, false));
    Texture2D* picture = textureOf(image);
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->isAntiAliased());
    auto wide = [&] {
        Sprite* s = Sprite::createWithTexture(picture);
        s->setAnchorPoint(Vec2(0, 0));
        s->setScale(8.0f, 4.0f);
        return s;
    };
    // The picture drawn into a fresh target, lent point sampling or not; the target is kept.
    std::vector<RenderTexture*> targets;
    auto drawInto = [&](RenderTexture* target, bool lend) {
        target->beginWithClear(0, 0, 0, 0);
        if (lend) renderer()->addStateCommand([picture] { picture->lendPointSampling(); }, 0);
        wide()->visit();
        target->end();
        renderer()->executeQueuedCommands();
    };
    auto fresh = [&] {
        RenderTexture* target = RenderTexture::create(16, 4);
        target->retain();
        targets.push_back(target);
        return target;
    };
    auto pixelsOf = [&](RenderTexture* target) {
        Image* read = target->newImage();
        std::vector<uint8_t> bytes(read->getData(), read->getData() + read->getDataLen());
        read->release();
        return bytes;
    };
    RenderTexture* filteredReference = fresh();
    drawInto(filteredReference, false);
    const std::vector<uint8_t> filtered = pixelsOf(filteredReference);
    picture->setAliasTexParameters();
    RenderTexture* pointReference = fresh();
    drawInto(pointReference, false);
    const std::vector<uint8_t> pointSampled = pixelsOf(pointReference);
    picture->setAntiAliasTexParameters();
    ASSERT_NE(filtered, pointSampled) << "the picture must show the filtering";

    RenderTexture* canvas = fresh();
    const uint64_t switchesBefore = engine::ClipStack::getLentFilterSwitchCount();
    for (int i = 0; i < 4; ++i) {
        drawInto(canvas, true);
        EXPECT_EQ(pixelsOf(canvas), pointSampled) << "stamp " << i;
    }
    EXPECT_EQ(engine::ClipStack::getLentFilterSwitchCount() - switchesBefore, 1u) << "lent once for four stamps";
    EXPECT_TRUE(picture->isAntiAliased()) << "the picture keeps its own filtering";

    // The same target begun again right after, without lending.
    drawInto(canvas, false);
    EXPECT_EQ(pixelsOf(canvas), filtered) << "the same target, not lent again";
    drawInto(canvas, true);
    RenderTexture* other = fresh();
    drawInto(other, false);
    EXPECT_EQ(pixelsOf(other), filtered) << "another target";
    drawInto(canvas, true);
    Director::getInstance()->getRunningScene()->addChild(wide());
    _stage->step();
    engine::FramePixels frame = _stage->readFrame();
    RenderTexture* screenReference = fresh();
    drawInto(screenReference, false);
    // The frame's bottom rows, top row first, against the reference read upright.
    const std::vector<uint8_t> expected = pixelsOf(screenReference);
    for (int x = 0; x < 16; ++x) {
        const uint8_t* e = expected.data() + x * 4;
        EXPECT_TRUE(isColor(frame.at(x, 127), Color4B(e[0], e[1], e[2], 255))) << "the screen, x " << x;
    }
    // Lent again, then the picture's own filtering set anew: nothing is given back over it.
    drawInto(canvas, true);
    picture->setAliasTexParameters();
    RenderTexture* afterSet = fresh();
    drawInto(afterSet, false);
    EXPECT_EQ(pixelsOf(afterSet), pointSampled) << "filtering set while lent";
    for (RenderTexture* target : targets) target->release();
}

// What runs after a canvas's stamps finds the framebuffer it expects: a command of its own (here one that
// clears what is bound), and a canvas made after the stamped one went (GL may give it the same name).
TEST_F(RenderTextureTest, AfterStampsACommandOrANewCanvasFindsItsOwnFramebuffer)
{
    RenderTexture* canvas = RenderTexture::create(16, 16);
    ASSERT_NE(canvas, nullptr);
    canvas->retain();
    canvas->begin();
    block(0, 0, 16, 16, Color3B(255, 255, 255))->visit();
    canvas->end();
    renderer()->executeQueuedCommands();
    // A command of the screen's, run next: the canvas must not be what it clears.
    renderer()->addCommand([] {
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    });
    renderer()->executeQueuedCommands();
    Image* kept = canvas->newImage();
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(isColor(pixel(kept, 8, 8), Color4B(255, 255, 255, 255)));
    kept->release();

    canvas->begin();
    block(0, 0, 4, 4, Color3B(255, 0, 0))->visit();
    canvas->end();
    renderer()->executeQueuedCommands();
    canvas->release();
    RenderTexture* next = RenderTexture::create(16, 16);
    ASSERT_NE(next, nullptr);
    next->begin();
    block(0, 0, 16, 16, Color3B(0, 0, 255))->visit();
    next->end();
    renderer()->executeQueuedCommands();
    Image* painted = next->newImage();
    ASSERT_NE(painted, nullptr);
    EXPECT_TRUE(isColor(pixel(painted, 8, 8), Color4B(0, 0, 255, 255)));
    painted->release();
}

TEST_F(RenderTextureTest, SaveToFileWritesThePngWhenTheQueueNextRuns)
{
    struct Case {
        const char* name;
        bool isRGB;
    };
    for (const Case& c : {Case{"rgba.png", false}, Case{"rgb.png", true}}) {
        SCOPED_TRACE(c.name);
        RenderTexture* canvas = RenderTexture::create(20, 10);
        ASSERT_NE(canvas, nullptr);
        canvas->beginWithClear(0, 0, 0, 0);
        block(0, 0, 10, 10, Color3B(0, 128, 255))->visit();
        canvas->end();

        std::string calledWith;
        int calls = 0;
        ASSERT_TRUE(canvas->saveToFile(c.name, c.isRGB, [&](RenderTexture* saved, const std::string& path) {
            EXPECT_EQ(saved, canvas);
            calledWith = path;
            ++calls;
        }));
        const std::string path = _folder.file(c.name);
        EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(path)) << "written before the queue ran";
        EXPECT_EQ(calls, 0);

        _stage->step();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(calledWith, path);
        Image written;
        ASSERT_TRUE(written.initWithImageFile(path));
        EXPECT_EQ(written.getWidth(), 20);
        EXPECT_EQ(written.getHeight(), 10);
        EXPECT_EQ(written.hasAlpha(), !c.isRGB);
        EXPECT_TRUE(isColor(written.getPixel(3, 3), Color4B(0, 128, 255, 255)));
        EXPECT_TRUE(isColor(written.getPixel(15, 3), c.isRGB ? Color4B(0, 0, 0, 255) : Color4B(0, 0, 0, 0)));
        _stage->step();
        EXPECT_EQ(calls, 1) << "saved once";
    }
}

TEST_F(RenderTextureTest, DepthStencilFormatMakesACompleteFramebuffer)
{
    RenderTexture* plain = RenderTexture::create(40, 30);
    RenderTexture* deep =
        RenderTexture::create(40, 30, RenderTexture::PixelFormat::RGBA8888, RenderTexture::kDepth24Stencil8);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(plain->getDepthStencilFormat(), RenderTexture::kDepthStencilNone);
    EXPECT_EQ(deep->getDepthStencilFormat(), 35056u);
    EXPECT_NE(deep->getFramebuffer(), 0u);
    EXPECT_EQ(deep->getTexture()->getPixelsWide(), 40);
    EXPECT_EQ(deep->getTexture()->getPixelsHigh(), 30);
    deep->beginWithClear(0, 1, 0, 1, 1.0f, 0);
    deep->end();
    renderer()->executeQueuedCommands();
    Image* image = deep->newImage();
    EXPECT_TRUE(isColor(pixel(image, 39, 29), Color4B(0, 255, 0, 255)));
    image->release();
}

TEST_F(RenderTextureTest, BadInputIsLoggedAndRefused)
{
    struct Size {
        int w, h;
    };
    for (Size s : {Size{0, 10}, Size{10, 0}, Size{-4, 4}, Size{1 << 20, 4}}) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        _logged.clear();
        EXPECT_EQ(RenderTexture::create(s.w, s.h), nullptr);
        EXPECT_FALSE(_logged.empty());
    }
    _logged.clear();
    EXPECT_EQ(RenderTexture::create(8, 8, RenderTexture::PixelFormat::RGBA8888, 0x1234), nullptr);
    EXPECT_TRUE(logged("depth-stencil"));

    RenderTexture* canvas = RenderTexture::create(8, 8);
    ASSERT_NE(canvas, nullptr);
    const size_t queued = renderer()->getQueuedCommandCount();
    canvas->end();
    EXPECT_TRUE(logged("without begin"));
    EXPECT_EQ(renderer()->getQueuedCommandCount(), queued);

    canvas->begin();
    canvas->begin();
    EXPECT_TRUE(logged("already drawing"));
    canvas->end();
    canvas->end();
    EXPECT_FALSE(canvas->saveToFile(""));
    EXPECT_TRUE(logged("no file name"));
    // The pairs stayed balanced: drawing after them reaches the screen, not the canvas.
    Director::getInstance()->getRunningScene()->addChild(block(0, 0, 128, 128, Color3B(255, 0, 255)));
    _stage->step();
    EXPECT_TRUE(isColor(_stage->readFrame().at(64, 64), Color4B(255, 0, 255, 255)));
}

} // namespace
