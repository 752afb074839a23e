/*
 * Exercises the texture cache both by direct calls and through whole frames: loading and lookup by
 * name or key, removal, loading on a worker, and setting aside the pixels of pictures that the
 * running scene does not draw. The cache is a single shared instance, so the fixture empties it
 * before and after a test and points the asset root at a temporary folder of known pictures. Scene
 * changes and worker answers take effect only when frames are stepped. A sprite that has to
 * survive a scene change is retained first and released by the test. The last two tests build
 * their own stages, because they watch what happens when a GL context ends.
 */
#include "engine/renderer/TextureCache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/DrawingStage.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"
#include "support/Waits.h"

namespace {

using engine::Color4B;
using engine::FileUtils;
using engine::Texture2D;
using engine::TextureCache;
using testing_support::DrawingStage;
using testing_support::LogCapture;
using testing_support::TempDir;

// "model.png": every texel different and one translucent: drawn four times larger with point sampling, a texel out
// of place, a colour premultiplied twice or lost filtering all show.
Color4B modelTexel(int x, int y)
{
    // For x and y from 0 to 3 the steps are 40, 100, 160 and 220, so the 16 texels differ and no
    // channel overflows. Only the top-right texel, (3, 0), has alpha 128.
    return Color4B(static_cast<uint8_t>(40 + 60 * x), static_cast<uint8_t>(40 + 60 * y), 200,
                   x == 3 && y == 0 ? 128 : 255);
}

// A stage, a folder of pictures set as the asset root, and an empty cache.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The stage comes first because textures need its GL context. If it is not ready, the skip
        // leaves SetUp before the asset root is touched.
        _stage = std::make_unique<DrawingStage>(16, 16);
        if (!_stage->isReady()) GTEST_SKIP() << _stage->failureReason();
        _oldRoot = FileUtils::getInstance()->getAssetRoot();
        FileUtils::getInstance()->setAssetRoot(_folder.path());
        ASSERT_TRUE(testing_support::writePicture(_folder.file("red.png"), 4, 2,
                                                  [](int, int) { return Color4B(255, 0, 0, 255); }));
        ASSERT_TRUE(testing_support::writePicture(_folder.file("green.png"), 3, 3,
                                                  [](int, int) { return Color4B(0, 255, 0, 255); }));
        ASSERT_TRUE(testing_support::writePicture(_folder.file("model.png"), 4, 4, modelTexel));
        // Entries left in the shared instance would upset the tests that count textures or bytes.
        cache()->removeAllTextures();
    }
    void TearDown() override
    {
        // TearDown runs even after a skip in SetUp. No asset root was saved in that case, so there
        // is none to put back.
        if (!_stage || !_stage->isReady()) return;
        // Callbacks capture locals of a test body that has already returned, so they are unbound
        // before anything else happens to the cache.
        cache()->unbindAllImageAsync();
        cache()->removeAllTextures();
        FileUtils::getInstance()->setAssetRoot(_oldRoot);
    }
    static TextureCache* cache() { return TextureCache::getInstance(); }

    // Steps frames until done() holds (the pictures are decoded on another thread).
    bool stepUntil(const std::function<bool()>& done)
    {
        // The namespace has to be written out, because this member hides the support function of
        // the same name. Stepping the stage between polls is what lets finished loads reach the
        // cache.
        return testing_support::stepUntil(done, [this] { _stage->stage().step(); });
    }

    TempDir _folder;
    // Declared after _folder and so destroyed before it: the stage ends while the folder of
    // pictures still exists.
    std::unique_ptr<DrawingStage> _stage;
    std::string _oldRoot;
};

TEST_F(TextureCacheTest, APictureIsLoadedOnceAndReusedUnderItsFullPath)
{
    Texture2D* byName = cache()->addImage("red.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getPixelsWide(), 4);
    EXPECT_EQ(byName->getPixelsHigh(), 2);
    // A cached name gives the same object back, without a second texture.
    EXPECT_EQ(cache()->addImage("red.png"), byName);
    EXPECT_EQ(cache()->addImage(_folder.file("red.png")), byName) << "a name and its full path are one picture";
    EXPECT_EQ(cache()->getTextureForKey("red.png"), byName);
    EXPECT_EQ(cache()->getTextureForKey(_folder.file("red.png")), byName);
    EXPECT_EQ(cache()->getTextureFilePath(byName), _folder.file("red.png"));
    EXPECT_EQ(byName->getReferenceCount(), 1u) << "the cache is the only owner";
    EXPECT_NE(cache()->addImage("green.png"), byName);
    EXPECT_EQ(cache()->getTextureCount(), 2u);
    // 4 x 2 and 3 x 3 pixels make 17, so the total is 68 bytes. A second entry for the full path
    // of red.png would add another 32.
    EXPECT_EQ(cache()->getTextureBytes(), (4u * 2 + 3 * 3) * 4) << "4 bytes a pixel of each";
}

TEST_F(TextureCacheTest, MissingOrCorruptPicturesAreLoggedAndGiveNull)
{
    {
        // The file starts with the eight bytes of the PNG signature, so judging by the first bytes
        // alone would accept it, and the failure comes only in decoding. The inner block closes
        // the stream, so the bytes are on disk before the load.
        std::ofstream corrupt(_folder.file("corrupt.png"), std::ios::binary);
        corrupt << "\x89PNG\r\n\x1a\n this is not the rest of a picture";
    }
    {
        std::ofstream text(_folder.file("notes.jpg"));
        text << "plain words";
    }
    for (const char* path : {"absent.png", "corrupt.png", "notes.jpg", ""}) {
        // A fresh capture for each path, so that one failure's message cannot stand in for
        // another's.
        LogCapture logs;
        EXPECT_EQ(cache()->addImage(std::string(path)), nullptr) << path;
        EXPECT_FALSE(logs.lines().empty()) << path;
    }
    // Failures leave no entry behind, not even an empty one under the path.
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    EXPECT_EQ(cache()->getTextureForKey("absent.png"), nullptr);
}

TEST_F(TextureCacheTest, ImagesUnderKeysAndEveryWayOfRemoving)
{
    engine::Image* red = testing_support::makePicture(2, 2, [](int, int) { return Color4B(255, 0, 0, 255); });
    engine::Image* blue = testing_support::makePicture(5, 5, [](int, int) { return Color4B(0, 0, 255, 255); });
    Texture2D* keyed = cache()->addImage(red, "paint");
    ASSERT_NE(keyed, nullptr);
    // The 5 x 5 blue image is ignored here because the key is taken; it gets a texture of its own
    // only under another key.
    EXPECT_EQ(cache()->addImage(blue, "paint"), keyed) << "a cached key keeps its texture";
    EXPECT_EQ(cache()->getTextureForKey("paint"), keyed);
    {
        LogCapture logs;
        EXPECT_EQ(cache()->addImage(nullptr, "x"), nullptr);
        EXPECT_EQ(cache()->addImage(blue, ""), nullptr);
        EXPECT_EQ(logs.lines().size(), 2u);
    }
    Texture2D* other = cache()->addImage(blue, "other");
    Texture2D* file = cache()->addImage("green.png");
    red->release();
    blue->release();
    ASSERT_TRUE(other && file);

    // Unused means only the cache holds it: a sprite's texture stays.
    engine::Sprite* holder = engine::Sprite::createWithTexture(file);
    // The sprite is never put on stage. This reference alone keeps it alive, and with it a second
    // hold on the texture of green.png.
    holder->retain();
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureForKey("paint"), nullptr);
    EXPECT_EQ(cache()->getTextureForKey("other"), nullptr);
    EXPECT_EQ(cache()->getTextureForKey("green.png"), file);
    holder->release();

    engine::Image* white = testing_support::makePicture(1, 1, [](int, int) { return Color4B::WHITE; });
    Texture2D* again = cache()->addImage(white, "again");
    white->release();
    // Removal by object: the cache has to find the entry from the texture, where the call below
    // finds it from the name.
    cache()->removeTexture(again);
    EXPECT_EQ(cache()->getTextureForKey("again"), nullptr);
    cache()->removeTextureForKey("green.png");
    // The unused textures went together, the others one by one, so no entry may be left.
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    cache()->addImage("red.png");
    cache()->addImage("green.png");
    cache()->removeAllTextures();
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

// Emptying the cache (the language switch does) must not leave a screen's pictures loaded twice: what a
// sprite still shows is taken back by the next load of its file. Removing one texture on its own, or new
// pixels under its key, still give a fresh texture.
TEST_F(TextureCacheTest, WhatIsStillShownWhenTheCacheIsEmptiedIsTakenBackByTheNextLoad)
{
    struct Case {
        const char* name;
        // Called once the cache is empty while a sprite still shows the old texture, which is
        // passed in. It returns what a new load of red.png gives.
        std::function<Texture2D*(Texture2D* shown)> afterEmptying;
        // Whether that load must return the very object the sprite shows.
        bool sameTexture;
        // Expected width in pixels, which tells the file's picture (4) from the replacement (6).
        int width;
    };
    const Case cases[] = {
        {"loaded again", [](Texture2D*) { return cache()->addImage("red.png"); }, true, 4},
        {"by its full path", [this](Texture2D*) { return cache()->addImage(_folder.file("red.png")); }, true, 4},
        {"removed by key first",
         [](Texture2D*) {
             // The cache has no entry by this time, yet the call must still make it forget the
             // texture the sprite shows. Otherwise the next load would take that texture back.
             cache()->removeTextureForKey("red.png");
             return cache()->addImage("red.png");
         },
         false, 4},
        {"removed on its own first",
         [](Texture2D* shown) {
             // The same by object: the texture is no longer an entry, but removing it must keep
             // the next load from finding it.
             cache()->removeTexture(shown);
             return cache()->addImage("red.png");
         },
         false, 4},
        {"new pixels under its key",
         [this](Texture2D*) {
             // Six pixels wide where the file has four, so the width shows that the last load
             // found these pixels and neither the file's nor the old texture's.
             engine::Image* wide = testing_support::makePicture(6, 1, [](int, int) { return Color4B::WHITE; });
             cache()->addImage(wide, _folder.file("red.png"));
             wide->release();
             return cache()->addImage("red.png");
         },
         false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Sprite* sprite = engine::Sprite::create("red.png");
        ASSERT_NE(sprite, nullptr);
        // Held so that the sprite, and the texture through it, lives on after the cache lets go.
        sprite->retain();
        Texture2D* shown = sprite->getTexture();
        cache()->removeAllTextures();
        EXPECT_EQ(cache()->getTextureCount(), 0u);
        EXPECT_EQ(cache()->getTextureForKey("red.png"), nullptr) << "looking up is not loading";
        Texture2D* loaded = c.afterEmptying(shown);
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->isValid());
        EXPECT_EQ(loaded == shown, c.sameTexture);
        EXPECT_EQ(cache()->getTextureForKey("red.png"), loaded);
        EXPECT_EQ(loaded->getPixelsWide(), c.width);
        sprite->release();
        cache()->removeAllTextures();
    }

    // Asynchronous loads take it back too.
    engine::Sprite* sprite = engine::Sprite::create("green.png");
    sprite->retain();
    cache()->removeAllTextures();
    Texture2D* answered = nullptr;
    cache()->addImageAsync("green.png", [&](Texture2D* texture) { answered = texture; });
    // The callback writes to a local of this test, so the test waits for the answer before moving
    // on.
    ASSERT_TRUE(stepUntil([&] { return answered != nullptr; }));
    EXPECT_EQ(answered, sprite->getTexture());
    sprite->release();

    // What nothing showed any more when it went is decoded again, not taken back from the dead.
    sprite = engine::Sprite::create("red.png");
    sprite->retain();
    cache()->removeAllTextures();
    sprite->release();
    // A frame passes between the release and the load, since a sprite from create() can still have
    // an autorelease reference until a frame ends, and would hold the texture until then.
    _stage->stage().step();
    Texture2D* fresh = cache()->addImage("red.png");
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isValid());
    EXPECT_EQ(fresh->getReferenceCount(), 1u) << "the cache is its only owner";
}

// Frames keep what only the cache holds; the frame that changes the running scene lets it go, with the
// pictures of the scene left, and keeps the new scene's.
TEST_F(TextureCacheTest, ASceneChangeDropsWhatOnlyTheCacheStillHolds)
{
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* left = engine::Scene::create();
    // No reference is taken, so the scene is what keeps the sprite. Once the scene has gone, only
    // the cache holds red.png.
    left->addChild(engine::Sprite::create("red.png"));
    director->replaceScene(left);
    _stage->stage().step(2);
    engine::Image* blue = testing_support::makePicture(2, 2, [](int, int) { return Color4B(0, 0, 255, 255); });
    cache()->addImage(blue, "kept for later");
    blue->release();
    // Several frames of the same scene, to show that frames alone do not drop what only the cache
    // holds.
    _stage->stage().step(3);
    EXPECT_NE(cache()->getTextureForKey("kept for later"), nullptr) << "no scene change, nothing dropped";

    engine::Scene* entered = engine::Scene::create();
    entered->addChild(engine::Sprite::create("green.png"));
    director->replaceScene(entered);
    // One frame has to do both: make the new scene the running one and drop the two textures that
    // nothing but the cache holds.
    _stage->stage().step(1);
    EXPECT_EQ(director->getRunningScene(), entered);
    EXPECT_EQ(cache()->getTextureForKey("red.png"), nullptr) << "the scene left";
    EXPECT_EQ(cache()->getTextureForKey("kept for later"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("green.png"), nullptr) << "the running scene's";
}

// A sprite of the picture over the whole 16 x 16 stage, point sampled; autoreleased.
engine::Sprite* wholeStageSprite(Texture2D* texture)
{
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    // The filter is set on the texture, so it applies to whatever else draws that texture too.
    sprite->getTexture()->setAliasTexParameters();
    sprite->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    // The scale follows the width alone. A 4 x 4 picture is scaled by 4 and a 2 x 2 one by 8, and
    // both fill the stage; a 4 x 2 one becomes 16 x 8 and covers the lower half.
    sprite->setScale(16.0f / static_cast<float>(texture->getPixelsWide()));
    return sprite;
}

// The running scene becomes a new one holding only the node (or nothing); one frame is drawn.
engine::Scene* changeSceneTo(DrawingStage& stage, engine::Node* node)
{
    engine::Scene* scene = engine::Scene::create();
    if (node) scene->addChild(node);
    engine::Director::getInstance()->replaceScene(scene);
    // replaceScene only requests the change; the stepped frame carries it out.
    stage.stage().step();
    return scene;
}

// A sprite of "model.png" shown by a scene of its own, then kept off stage (retained: the caller releases
// it) through a change to an empty scene, which is running now.
engine::Sprite* modelKeptOffStage(DrawingStage& stage)
{
    engine::Sprite* model = wholeStageSprite(TextureCache::getInstance()->addImage("model.png"));
    // Retained before it goes on stage. Without this, taking it out of its scene could drop the
    // last reference.
    model->retain();
    changeSceneTo(stage, model);
    model->removeFromParentAndCleanup(false);
    // Leaving the stage sets nothing aside by itself. The change to a scene that does not draw the
    // picture does.
    changeSceneTo(stage, nullptr);
    return model;
}

// What the game keeps for a later screen (a dressed model) but the new screen does not draw gives its
// pixel memory back at the scene change; drawn again, it shows the same pixels.
TEST_F(TextureCacheTest, APictureKeptOffStageGivesBackItsPixelsAndComesBackTheSame)
{
    // Both ways of loading must leave a texture that can be decoded again later, so the whole
    // round is run for each.
    for (bool onTheWorker : {false, true}) {
        SCOPED_TRACE(onTheWorker ? "loaded on the worker" : "loaded now");
        Texture2D* texture = nullptr;
        if (onTheWorker) {
            cache()->addImageAsync("model.png", [&](Texture2D* loaded) { texture = loaded; });
            ASSERT_TRUE(stepUntil([&] { return texture != nullptr; }));
        } else {
            texture = cache()->addImage("model.png");
        }
        engine::Sprite* model = wholeStageSprite(texture);
        model->retain();
        changeSceneTo(*_stage, model);
        _stage->stage().step();
        const engine::FramePixels shown = _stage->stage().readFrame();
        // Pixel (15, 0) lies in texel (3, 0), which is (220, 40, 200) with alpha 128. Multiplied
        // by 128 / 255 that gives 110, 20 and 100, and the opaque black clear adds nothing to the
        // colours and fills alpha up to 255. Premultiplying twice would leave red at 55.
        ASSERT_EQ(shown.at(15, 0), Color4B(110, 20, 100, 255))
            << "the translucent texel, premultiplied once, over the clear";

        model->removeFromParentAndCleanup(false);
        engine::Scene* next = changeSceneTo(*_stage, engine::Sprite::create("green.png"));
        EXPECT_TRUE(texture->isSetAside());
        EXPECT_TRUE(texture->isValid()) << "set aside is not lost";
        EXPECT_EQ(cache()->getTextureForKey("model.png"), texture) << "still the cached picture";
        // 36 bytes. The 64 of model.png are no longer counted, although its entry remains.
        EXPECT_EQ(cache()->getTextureBytes(), 3u * 3 * 4) << "only the shown picture keeps pixels";
        EXPECT_EQ(texture->getContent(), Texture2D::Content::Mixed) << "what it holds is still known";

        // The green sprite goes so that the frame holds the model alone, as it did when the first
        // frame was read.
        next->removeAllChildren();
        next->addChild(model);
        _stage->stage().step();
        EXPECT_FALSE(texture->isSetAside());
        // The whole frame is compared, so the point sampling has to come back along with the
        // pixels: linear filtering would blur the borders between texels.
        EXPECT_EQ(_stage->stage().readFrame().rgba, shown.rgba);
        // (16 + 9) x 4 = 100 bytes. Nothing shows green.png any more, but there has been no scene
        // change since, so the cache still has it.
        EXPECT_EQ(cache()->getTextureBytes(), (4u * 4 + 3 * 3) * 4);
        // Nothing holds it afterwards: the next round loads the file again.
        changeSceneTo(*_stage, nullptr);
        model->release();
        cache()->removeAllTextures();
    }
}

// A block written into a picture set aside lands on the picture's own pixels, and stays.
TEST_F(TextureCacheTest, ABlockWrittenIntoAPictureSetAsideKeepsThePictureAroundIt)
{
    engine::Sprite* model = modelKeptOffStage(*_stage);
    ASSERT_TRUE(model->getTexture()->isSetAside());

    const uint8_t white[4] = {255, 255, 255, 255};
    // Only one texel is supplied. The other fifteen have to be brought back before the write, or
    // the picture around the block would be lost.
    ASSERT_TRUE(model->getTexture()->updateWithData(white, 0, 0, 1, 1));
    // A further change to a scene that does not draw the picture, which would set it aside again
    // if its file could still replace its pixels.
    engine::Scene* next = changeSceneTo(*_stage, nullptr);
    EXPECT_FALSE(model->getTexture()->isSetAside()) << "its file no longer holds its pixels";
    next->addChild(model);
    _stage->stage().step();
    const engine::FramePixels frame = _stage->stage().readFrame();
    EXPECT_EQ(frame.at(0, 0), Color4B::WHITE) << "the block: the picture's top-left texel";
    // Texels are 4 x 4 pixels in the frame, so (6, 6) lies in texel (1, 1), outside the written
    // block, and must still show the file's colour.
    EXPECT_EQ(frame.at(6, 6), modelTexel(1, 1));
    model->release();
}

// A fade shows the scene it brings only from its middle on: nothing is set aside until that scene runs
// alone, so its pictures are decoded once.
TEST_F(TextureCacheTest, AFadeSetsAsideOnlyOnceTheSceneItBringsRunsAlone)
{
    engine::Sprite* model = wholeStageSprite(cache()->addImage("model.png"));
    model->retain();
    changeSceneTo(*_stage, model);
    // The model is off stage from here on and is a candidate for setting aside during the whole
    // fade.
    model->removeFromParentAndCleanup(false);

    engine::Scene* brought = engine::Scene::create();
    engine::Sprite* green = engine::Sprite::create("green.png");
    brought->addChild(green);
    engine::Director* director = engine::Director::getInstance();
    director->replaceScene(engine::TransitionFade::create(0.2f, brought));
    int frames = 0;
    // While the fade lasts, the transition is the running scene, so the loop ends when the new
    // scene takes its place. The limit of 60 frames stops it if that never happens, and the
    // assertion after it then fails.
    for (; director->getRunningScene() != brought && frames < 60; ++frames) {
        _stage->stage().step();
        EXPECT_FALSE(green->getTexture()->isSetAside()) << "frame " << frames;
        // Asked again after the step, because that step may have ended the fade, and from then on
        // the model may be set aside.
        if (director->getRunningScene() != brought) {
            EXPECT_FALSE(model->getTexture()->isSetAside()) << "frame " << frames << " of the fade";
        }
    }
    ASSERT_EQ(director->getRunningScene(), brought);
    EXPECT_TRUE(model->getTexture()->isSetAside()) << "the fade is over";
    EXPECT_FALSE(green->getTexture()->isSetAside());
    model->release();
}

// Pictures that stay in GL through a scene change although kept off stage, each shown afterwards as it
// was shown before.
TEST_F(TextureCacheTest, PicturesThatCannotOrNeedNotBeDecodedAgainKeepTheirPixels)
{
    // Kept in the writable folder, outside the asset root, as a file that can be rewritten while
    // its texture is in use.
    const std::string saved = FileUtils::getInstance()->getWritablePath() + "texture cache test saved.png";
    struct Case {
        const char* name;
        // Makes the texture under test, leaving it in the cache.
        std::function<Texture2D*()> load;
        // After the scene change, before the picture is drawn again.
        std::function<void()> afterChange;
        // When true, another sprite of the same texture is in the next scene, and that use is what
        // keeps the pixels.
        bool drawnByTheNextScene;
    };
    const Case cases[] = {
        {"the next scene draws it too", [] { return cache()->addImage("red.png"); }, [] {}, true},
        {"a picture the game saved, written again since",
         [&] {
             // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has
             // to return a texture.
             EXPECT_TRUE(testing_support::writePicture(saved, 4, 4, modelTexel));
             return cache()->addImage(saved);
         },
         [&] {
             // The file turns white while the texture holds the old picture. Decoding it again
             // would show white, and the frame comparison would fail.
             EXPECT_TRUE(testing_support::writePicture(saved, 4, 4, [](int, int) { return Color4B::WHITE; }));
         },
         false},
        {"its pixels changed since it was loaded",
         [] {
             Texture2D* texture = cache()->addImage("red.png");
             const uint8_t blue[4] = {0, 0, 255, 255};
             // One texel of the red picture becomes blue. The file knows nothing of it, so
             // decoding again would lose it.
             EXPECT_TRUE(texture->updateWithData(blue, 1, 0, 1, 1));
             return texture;
         },
         [] {}, false},
        // Keyed beside the pack's files, as a GIF's frames are.
        {"made from pixels under a key",
         [this] {
             engine::Image* image = testing_support::makePicture(2, 2, modelTexel);
             // The key looks like a path in the asset folder, but no such file exists, so there
             // would be nothing to decode the pixels from.
             Texture2D* texture = cache()->addImage(image, _folder.file("model.gif frame 0"));
             image->release();
             return texture;
         },
         [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D* texture = c.load();
        ASSERT_NE(texture, nullptr);
        engine::Sprite* kept = wholeStageSprite(texture);
        kept->retain();
        changeSceneTo(*_stage, kept);
        _stage->stage().step();
        const engine::FramePixels shown = _stage->stage().readFrame();

        kept->removeFromParentAndCleanup(false);
        // The kept sprite is off stage in each case. Where the next scene has to draw the picture,
        // it does so through a second sprite.
        engine::Scene* next = changeSceneTo(*_stage, c.drawnByTheNextScene ? wholeStageSprite(texture) : nullptr);
        EXPECT_FALSE(texture->isSetAside());
        // A name other than zero shows that the pixels never left GL, not merely that the flag is
        // unset.
        EXPECT_NE(texture->getName(), 0u);
        // Runs between the scene change and the next draw, when decoding again would pick up a
        // changed file.
        c.afterChange();
        // Takes away the second sprite, if there is one, so that the frame shows the kept sprite
        // alone, as before.
        next->removeAllChildren();
        next->addChild(kept);
        _stage->stage().step();
        EXPECT_EQ(_stage->stage().readFrame().rgba, shown.rgba);
        kept->release();
        // Two cases load red.png, so the cache is emptied to keep one from being handed the
        // other's entry.
        cache()->removeAllTextures();
    }
    // The file was not written into the fixture's temporary folder, so the test removes it itself.
    FileUtils::getInstance()->removeFile(saved);
}

// A picture a shader reads besides the draw's own texture comes back for that draw too.
TEST_F(TextureCacheTest, APictureSetAsideComesBackForAShaderThatReadsIt)
{
    // The coordinate is constant: 0.375 x 4 = 1.5, the centre of texel (1, 1). The square
    // therefore has that one opaque colour throughout, and (8, 8) is simply a pixel in its middle.
    engine::GLProgram* program = engine::GLProgram::createWithByteArrays(
        engine::GLProgram::getStandardVertexShader(),
        "precision mediump float;\nuniform sampler2D u_extra;\n"
        "void main()\n{\n    gl_FragColor = texture2D(u_extra, vec2(0.375, 0.375));\n}\n");
    ASSERT_NE(program, nullptr);
    engine::Sprite* square = engine::Sprite::create();
    // A sprite without a picture of its own, given a size here so that it covers the stage. The
    // only way model.png reaches this draw is through the uniform.
    square->setTextureRect(engine::Rect(0, 0, 16, 16));
    square->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    square->setGLProgram(program);
    Texture2D* texture = cache()->addImage("model.png");
    texture->setAliasTexParameters();
    square->getGLProgramState()->setUniformTexture("u_extra", texture);
    square->retain();
    changeSceneTo(*_stage, square);
    _stage->stage().step();
    EXPECT_EQ(_stage->stage().readFrame().at(8, 8), modelTexel(1, 1));

    square->removeFromParentAndCleanup(false);
    engine::Scene* next = changeSceneTo(*_stage, nullptr);
    // The hold of the shader's state is enough to keep the texture from being dropped, but not to
    // keep its pixels in memory while the square is off stage.
    ASSERT_TRUE(texture->isSetAside()) << "only the shader's state holds it";
    next->addChild(square);
    _stage->stage().step();
    EXPECT_FALSE(texture->isSetAside());
    EXPECT_EQ(_stage->stage().readFrame().at(8, 8), modelTexel(1, 1));
    square->release();
}

// A file gone by the time its picture comes back: the picture draws nothing, said once, and the
// frame goes on.
TEST_F(TextureCacheTest, APictureWhoseFileIsGoneDrawsNothingWhenItWouldComeBack)
{
    engine::Sprite* model = modelKeptOffStage(*_stage);
    ASSERT_TRUE(model->getTexture()->isSetAside());
    // Deleted only after the pixels were set aside, so the next draw has no source to bring them
    // back from.
    std::remove(_folder.file("model.png").c_str());

    LogCapture log;
    engine::Director::getInstance()->getRunningScene()->addChild(model);
    _stage->stage().step(3);
    // Three frames tried to draw the picture and one message was logged, so the failure is
    // remembered and not reported afresh in each frame.
    EXPECT_EQ(log.count("cannot be decoded again"), 1);
    // Being set aside still counts as valid; failing to come back does not.
    EXPECT_FALSE(model->getTexture()->isValid());
    EXPECT_EQ(_stage->stage().readFrame().at(8, 8), Color4B(0, 0, 0, 255)) << "nothing drawn over the clear";
    model->release();
}

TEST_F(TextureCacheTest, AsyncLoadsCallBackOnTheGLThreadAFrameLater)
{
    // The test's own thread owns the context and steps the frames, so its id is the one the
    // callback has to report.
    const std::thread::id glThread = std::this_thread::get_id();
    int calls = 0;
    Texture2D* loaded = nullptr;
    std::thread::id calledOn;
    cache()->addImageAsync("green.png", [&](Texture2D* texture) {
        ++calls;
        loaded = texture;
        calledOn = std::this_thread::get_id();
    });
    EXPECT_EQ(calls, 0) << "never inside the call";
    ASSERT_TRUE(stepUntil([&] { return calls > 0; }));
    // The load may take several frames to answer, but it must answer exactly once.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, glThread);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->isValid());
    EXPECT_EQ(loaded->getPixelsWide(), 3);
    EXPECT_EQ(cache()->getTextureForKey("green.png"), loaded);

    // Already cached: the same texture, still a frame later.
    Texture2D* second = nullptr;
    cache()->addImageAsync("green.png", [&](Texture2D* texture) { second = texture; });
    EXPECT_EQ(second, nullptr);
    // One step is enough here, as there is nothing to decode for a cached picture.
    _stage->stage().step();
    EXPECT_EQ(second, loaded);
    EXPECT_EQ(cache()->addImage("green.png"), loaded);
}

// The cache premultiplies the pictures it decodes in place instead of uploading a copy: both ways of
// loading still give premultiplied texels.
TEST_F(TextureCacheTest, TranslucentPicturesArePremultipliedLoadedNowOrOnTheWorker)
{
    const Color4B straight(200, 100, 50, 128);
    // The same pixels under two names: a second load of one name would be answered from the cache
    // and never reach the worker.
    for (const char* name : {"now.png", "worker.png"})
        ASSERT_TRUE(testing_support::writePicture(_folder.file(name), 4, 4, [&](int, int) { return straight; }));
    Texture2D* now = cache()->addImage("now.png");
    Texture2D* worker = nullptr;
    cache()->addImageAsync("worker.png", [&](Texture2D* texture) { worker = texture; });
    ASSERT_TRUE(stepUntil([&] { return worker != nullptr; }));
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->hasAlpha());
    EXPECT_TRUE(worker->hasPremultipliedAlpha());

    float x = 0;
    for (Texture2D* texture : {now, worker}) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        sprite->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setPosition(x, 0);
        // Without blending, the frame shows the stored texels, alpha 128 included.
        sprite->setBlendFunc(engine::BlendFunc::DISABLE);
        _stage->scene()->addChild(sprite);
        x += 8;
    }
    // The pictures cover columns 0 to 3 and 8 to 11 in rows 12 to 15 of the 16-row frame, so the
    // probes at (1, 14) and (9, 14) lie inside them. A second multiplication would bring red down
    // from 100 to 50.
    engine::FramePixels frame = _stage->drawFrame();
    // 200 x 128 / 255 = 100.4, 100 x 128 / 255 = 50.2, 50 x 128 / 255 = 25.1
    EXPECT_EQ(frame.at(1, 14), Color4B(100, 50, 25, 128)) << "loaded now";
    EXPECT_EQ(frame.at(9, 14), Color4B(100, 50, 25, 128)) << "loaded on the worker";
}

TEST_F(TextureCacheTest, AsyncFailuresAnswerNullAndUnboundCallbacksStaySilent)
{
    bool answered = false;
    // A marker that is not null and is never dereferenced, so a null afterwards can only have come
    // from the callback.
    Texture2D* result = reinterpret_cast<Texture2D*>(1);
    {
        LogCapture logs;
        cache()->addImageAsync("absent.png", [&](Texture2D* texture) {
            answered = true;
            result = texture;
        });
        // The missing file is reported within the call itself, while the null answer waits for a
        // later frame.
        EXPECT_TRUE(logs.contains("absent.png"));
    }
    EXPECT_FALSE(answered);
    ASSERT_TRUE(stepUntil([&] { return answered; }));
    EXPECT_EQ(result, nullptr);

    {
        // This file exists, so it gets past the check that stops a missing one, and fails only
        // when it is decoded.
        std::ofstream corrupt(_folder.file("corrupt.png"), std::ios::binary);
        corrupt << "\x89PNG\r\n\x1a\n broken";
    }
    answered = false;
    result = reinterpret_cast<Texture2D*>(1);
    cache()->addImageAsync("corrupt.png", [&](Texture2D* texture) {
        answered = true;
        result = texture;
    });
    ASSERT_TRUE(stepUntil([&] { return answered; }));
    EXPECT_EQ(result, nullptr);

    bool unboundCalled = false;
    cache()->addImageAsync("red.png", [&](Texture2D*) { unboundCalled = true; });
    // Unbound before a frame is stepped, so the callback has had no chance to run.
    cache()->unbindImageAsync("red.png");
    // With no callback left to wait for, the cache entry is the sign that the load has finished.
    ASSERT_TRUE(stepUntil([&] { return cache()->getTextureForKey("red.png") != nullptr; }))
        << "the picture still loads";
    // Two more frames, in case a callback that was still bound would come after the entry appears.
    _stage->stage().step(2);
    EXPECT_FALSE(unboundCalled);
}

TEST(TextureCacheContext, TexturesGoWithTheirContext)
{
    {
        DrawingStage s(8, 8);
        if (!s.isReady()) GTEST_SKIP() << s.failureReason();
        engine::Image* image = testing_support::makePicture(1, 1, [](int, int) { return Color4B::WHITE; });
        ASSERT_NE(TextureCache::getInstance()->addImage(image, "white"), nullptr);
        // The cache alone holds the texture now, and the end of this block destroys the stage and
        // its context.
        image->release();
    }
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("white"), nullptr);
}

// A picture still shown when its context ends is no longer drawable: the next context decodes the file
// again instead of taking the dead texture back.
TEST(TextureCacheContext, AShownPictureOutlivingItsContextIsDecodedAgain)
{
    // Declared before the stages, so the file outlives them both. The pictures are loaded by full
    // path because no asset root is set here.
    TempDir folder;
    ASSERT_TRUE(testing_support::writePicture(folder.file("blue.png"), 2, 2,
                                              [](int, int) { return Color4B(0, 0, 255, 255); }));
    engine::Sprite* sprite = nullptr;
    {
        DrawingStage s(8, 8);
        if (!s.isReady()) GTEST_SKIP() << s.failureReason();
        sprite = engine::Sprite::createWithTexture(TextureCache::getInstance()->addImage(folder.file("blue.png")));
        ASSERT_NE(sprite, nullptr);
        // Carries the sprite and its texture past the end of the first stage.
        sprite->retain();
    }
    EXPECT_FALSE(sprite->getTexture()->isValid());
    DrawingStage next(8, 8);
    ASSERT_TRUE(next.isReady()) << next.failureReason();
    Texture2D* loaded = TextureCache::getInstance()->addImage(folder.file("blue.png"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->isValid());
    // The sprite still holds the dead texture, so its address cannot have been reused, and a
    // different pointer really means a different texture.
    EXPECT_NE(loaded, sprite->getTexture());
    sprite->release();
    // Emptied while the second stage still exists, so the texture goes while its context is alive.
    TextureCache::getInstance()->removeAllTextures();
}

} // namespace
