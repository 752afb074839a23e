/*
 * Runs a make-up studio: tools act on an armature model, and a grid offers the numbered items of
 * the current tool's category. onEnter routes the ToolManager's events here; toolBegin sets
 * m_pCurTool and fills the grid, and itemClick applies the picked index through the tool's logic
 * or by changing pictures on the model's bones. The finished look is read back from the bones
 * listed in m_vSaveBoneNames, either flattened into one picture or as one sprite per bone. Showing
 * a bone tip darkens the screen around one bone's shape.
 */
#include "depends/module/makeup/MakeUpLayer.h"

#include <cstdio>

#include "Component/helper/LmHelper.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"
#include "Component/runtimeLibs/tool_core/ToolTable.h"
#include "Component/runtimeLibs/tool_effect/PictureIndexLogics.h"
#include "Component/smearnode/SmearBone.h"
#include "LumoFramework/LumoExpanded/GridView.h"
#include "LumoFramework/LumoExpanded/IAPAdapter.h"
#include "LumoFramework/ZembraLibrary/utils/FileUtility.h"
#include "depends/module/makeup/NumberedIcons.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "editor/armature/DisplayManager.h"
#include "editor/armature/Skin.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;

namespace {

// The part decides how many arguments the pattern gets, so a pattern passed with part 0 must not
// contain the final %d. Root "r", type "hair", index 3 and part 2 with "%s/%s/%ld_%d.png" give
// "r/hair/3_2.png". Text longer than the buffer is cut off.
std::string format(const char* pattern, const std::string& a, const std::string& b, long index, int part)
{
    char text[FileUtility::kPathBufferSize];
    if (part > 0) {
        std::snprintf(text, sizeof(text), pattern, a.c_str(), b.c_str(), index, part);
    } else {
        std::snprintf(text, sizeof(text), pattern, a.c_str(), b.c_str(), index);
    }
    return text;
}

std::string partName(const std::string& type, int part)
{
    return type + "_" + std::to_string(part);
}

// The engine has no mipmaps: the pictures the saved list makes are sampled linearly, clamped.
void smoothPicture(engine::Texture2D* texture)
{
    if (!texture) return;
    texture->setTexParameters({engine::Texture2D::kLinear, engine::Texture2D::kLinear, engine::Texture2D::kClampToEdge,
                               engine::Texture2D::kClampToEdge});
}

// n & (n - 1) clears the lowest set bit, so nothing is left when there was just one: 512 & 511 is
// 0, while 768 & 767 is 512. Zero would pass that test too, hence the n > 0.
bool isPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

} // namespace

// The flag behind m_pAlive is shared with the callbacks registered in onEnter, which can outlive
// the layer. It is cleared first, so a tool event that comes later returns without touching the
// members.
MakeUpLayer::~MakeUpLayer()
{
    *m_pAlive = false;
    if (m_pAdapter) m_pAdapter->release();
    m_mIconData.clear();
    m_vSaveBoneNames.clear();
}

bool MakeUpLayer::buildStudio(bool baseInit)
{
    if (!baseInit) return false;
    initModel();
    replaceModel();
    // Fills the list that saveMakeUpSprite and saveMakeUpInMap walk later; its order is also the
    // drawing order of the flattened picture.
    initSaveBoneNames(&m_vSaveBoneNames);
    initGridAndAdapter();
    return true;
}

bool MakeUpLayer::initWithFile(const std::string& file)
{
    return buildStudio(StudioLayer::initWithFile(file));
}

bool MakeUpLayer::initWithCSBFile(const std::string& file)
{
    return buildStudio(StudioLayer::initWithCSBFile(file));
}

bool MakeUpLayer::initWithNoFile()
{
    return buildStudio(StudioLayer::initWithCSBFile(""));
}

ToolPageControl* MakeUpLayer::loadTools(const std::string& csvPath, float shelfHeight, float bottomMargin)
{
    return ToolTable::loadTools(
        csvPath, shelfHeight, bottomMargin, m_pModel, [this](int page) { pageChange(page); },
        [this](Tool* tool) { toolAdded(tool); });
}

void MakeUpLayer::changeBoneSkin(const std::string& boneName, const std::string& file)
{
    if (!m_pModel) {
        engine::log("模特未初始化...");
        return;
    }
    if (!m_pModel->getBone(boneName)) return;
    LmHelper::changeBoneSkin(m_pModel, boneName, file);
}

// The bone's current display is copied into a sprite that serves as the stencil of an inverted
// clipping node, so the dark layer is drawn everywhere but there. A skin lends its sprite frame; a
// smear canvas is drawn into a texture first. With any other display, or no such bone, the method
// returns early and a spotlight already on screen stays.
void MakeUpLayer::showBoneTips(const std::string& boneName)
{
    engine::armature::Bone* bone = m_pModel ? m_pModel->getBone(boneName) : nullptr;
    if (!bone) return;
    engine::Node* display = bone->getDisplayRenderNode();
    engine::Sprite* picture = nullptr;
    Vec2 worldPosition;
    if (auto* skin = dynamic_cast<engine::armature::Skin*>(display)) {
        picture = engine::Sprite::createWithSpriteFrame(skin->getSpriteFrame());
        worldPosition = skin->convertToWorldSpace(Vec2::ZERO);
    } else if (auto* canvas = dynamic_cast<SmearBone*>(display)) {
        const engine::Size size = canvas->getContentSize();
        auto* render = engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height),
                                                     engine::RenderTexture::PixelFormat::RGBA8888,
                                                     engine::RenderTexture::kDepth24Stencil8);
        if (!render) return;
        const Vec2 position = canvas->getPosition();
        const Vec2 anchor = canvas->getAnchorPoint();
        // The canvas is moved to the texture's origin for the drawing, as its place in the model
        // could lie outside the texture. Both values are put back below, so the model looks
        // unchanged.
        canvas->setPosition(Vec2::ZERO);
        canvas->setAnchorPoint(Vec2::ZERO);
        render->beginWithClear(0, 0, 0, 0);
        canvas->visit();
        render->end();
        // visit() merely queues the drawing; running the queue here fills the texture before it is
        // used as a stencil.
        engine::Director::getInstance()->getRenderer()->executeQueuedCommands();
        canvas->setPosition(position);
        canvas->setAnchorPoint(anchor);
        picture = engine::Sprite::createWithTexture(render->getTexture());
        if (picture) {
            picture->setFlippedY(true);
            render->getTexture()->setAntiAliasTexParameters();
        }
        // The saved position is in the parent's coordinates, so the parent converts it, not the
        // canvas.
        worldPosition = canvas->getParent() ? canvas->getParent()->convertToWorldSpace(position) : position;
    }
    if (!picture) return;

    hideBoneTips();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* clipping = engine::ClippingNode::create(picture);
    // hideBoneTips finds the node by this name. As it was called just above, one spotlight is up
    // at a time.
    clipping->setName(kSpotlightName);
    clipping->setInverted(true);
    clipping->setPosition(engine::Director::getInstance()->getVisibleOrigin() +
                          Vec2(visible.width, visible.height) / 2);
    auto* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 120), visible.width, visible.height);
    // A layer ignores its anchor by default. With the anchor honoured at its middle, the shade
    // covers the visible area around the clipping node, which stands at the centre: for 1024 x 768
    // it reaches 512 to either side and 384 up and down.
    shade->setIgnoreAnchorPointForPosition(false);
    shade->setAnchorPoint(Vec2(0.5f, 0.5f));
    clipping->addChild(shade);
    addToUILayer(clipping, 0);
    // This comes after the clipping node has its position and parent, since both enter the
    // conversion. With the node at (512, 384) in an unmoved, unscaled UI layer, the world point
    // (600, 400) becomes (88, 16).
    picture->setPosition(clipping->convertToNodeSpace(worldPosition));
}

void MakeUpLayer::hideBoneTips()
{
    if (engine::Node* spotlight = getUILayer()->getChildByName(kSpotlightName)) spotlight->removeFromParent();
}

void MakeUpLayer::clickCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}

// A tool with make-up logic gets the index first, because the effect run right after it works with
// that logic; while the tool's action is locked the index is stored but no effect runs. Other
// tools treat the pick as a change of clothes. Without a current tool even the chosen mark stays
// where it was.
void MakeUpLayer::itemClick(GridView*, long index)
{
    if (!m_pCurTool) return;
    if (auto* logic = dynamic_cast<Logic_MakeUp*>(m_pCurTool->getLogic())) {
        logic->updateIndex(index);
        if (!m_pCurTool->isActionLock()) {
            ToolManager* manager = ToolManager::getInstance();
            manager->executeEffect(m_pCurTool, m_pCurTool->getClickState(), manager->getClickNames(), true);
        }
    } else {
        changeClothes(m_pCurTool->getToolBean()->targetPath, index);
    }
    if (m_pAdapter) m_pAdapter->setChoose(index);
}

void MakeUpLayer::pageChange(long)
{
    // Forgetting the tool makes toolBegin treat the next one as new, even if it is the same, and
    // so fill and show the grid again.
    m_pCurTool = nullptr;
    hideGrid();
}

void MakeUpLayer::toolAdded(Tool*) {}

// Lets each tool through. A false from here makes toolBegin end the tool's use before the grid is
// touched.
bool MakeUpLayer::touchTool(Tool*)
{
    return true;
}

void MakeUpLayer::toolCanNotUse(Tool*) {}

// The veto of touchTool is asked before the null check, so touchTool must cope with a null tool.
// Beginning the current tool again leaves the grid as it is, which keeps the chosen item from
// being reset to 1 by changeGridData.
void MakeUpLayer::toolBegin(Tool* tool)
{
    if (!touchTool(tool)) {
        ToolManager::getInstance()->toolExitUse();
        return;
    }
    if (!tool) return;
    const std::string& category = tool->getToolBean()->targetPath;
    if (category.empty()) {
        hideGrid();
    } else if (tool != m_pCurTool) {
        m_pCurTool = tool;
        changeGridData(category);
        showGrid();
    }
}

void MakeUpLayer::toolMove(Tool*) {}

void MakeUpLayer::toolEnd(Tool*) {}

// Works as a switch: a click on the current tool hides the grid and clears m_pCurTool, a click on
// another one with a category makes it current and shows the grid. The icons themselves are set in
// toolBegin, not here.
void MakeUpLayer::toolClick(Tool* tool)
{
    if (!tool) return;
    if (tool->getToolBean()->targetPath.empty()) {
        hideGrid();
    } else if (tool == m_pCurTool) {
        hideGrid();
        m_pCurTool = nullptr;
    } else {
        m_pCurTool = tool;
        showGrid();
    }
}

std::string MakeUpLayer::getIconPath(const std::string& type)
{
    return getMakeUpRootPath() + "/" + type + "/icon";
}

std::string MakeUpLayer::getMakeUpRootPath()
{
    return kMakeUpRoot;
}

engine::Vector<engine::Node*> MakeUpLayer::getIconData(const std::string& type)
{
    return isIconLoaded(type) ? getIconDataInMap(type) : loadIconData(type);
}

engine::Vector<engine::Node*> MakeUpLayer::getIconDataInMap(const std::string& type)
{
    auto found = m_mIconData.find(type);
    return found == m_mIconData.end() ? engine::Vector<engine::Node*>() : found->second;
}

// An entry with no icons counts as loaded too, so an empty folder is not searched again at the
// next ask.
bool MakeUpLayer::isIconLoaded(const std::string& type)
{
    return m_mIconData.count(type) > 0;
}

engine::Vector<engine::Node*> MakeUpLayer::loadIconData(const std::string& type)
{
    return loadIcons(type, getIconPath(type), 1.0f);
}

engine::Vector<engine::Node*> MakeUpLayer::loadIcons(const std::string& type, const std::string& folder, float scale)
{
    engine::Vector<engine::Node*> icons = loadNumberedIcons(folder, scale);
    // The map holds the nodes until the destructor clears it. emplace does not overwrite: if the
    // category is already there, the older icons stay cached.
    m_mIconData.emplace(type, icons);
    return icons;
}

void MakeUpLayer::changeGridData(const std::string& type)
{
    engine::Vector<engine::Node*> icons = getIconData(type);
    if (!m_pAdapter) {
        ENGINE_ASSERT(false, "数据适配器Apdapter未初始化");
        return;
    }
    m_pAdapter->setData(icons, type, 1);
    m_pAdapter->defaultChoose(1);
}

void MakeUpLayer::setMakeUpSizeAndScale(const engine::Size& size, float scale)
{
    m_makeUpSize = size;
    m_fMakeUpScale = scale;
}

// Draws the displays of the listed bones over one another into a single texture, later names on
// top; bones that are missing or show nothing are skipped. The result is also written to
// kMakeUpPictureFile. setMakeUpSizeAndScale has to be called before, as its size becomes the
// texture's.
engine::Sprite* MakeUpLayer::saveMakeUpSprite(float x, float y)
{
    const int width = static_cast<int>(m_makeUpSize.width);
    const int height = static_cast<int>(m_makeUpSize.height);
    if (!isPowerOfTwo(width) || !isPowerOfTwo(height))
        ENGINE_ASSERT(false, "Mipmap texture only works in POT textures");
    auto* render = engine::RenderTexture::create(width, height);
    if (!render) return nullptr;
    render->beginWithClear(0, 0, 0, 0);
    for (const std::string& name : m_vSaveBoneNames) {
        engine::armature::Bone* bone = m_pModel ? m_pModel->getBone(name) : nullptr;
        engine::Node* display = bone ? bone->getDisplayRenderNode() : nullptr;
        if (!display) continue;
        const Vec2 position = display->getPosition();
        // Model coordinates run to both sides of zero, so half the width is added to bring zero to
        // the middle. With width 512, x 0 and y 20, a display at (-30, 100) is drawn at (226,
        // 120).
        display->setPosition(position + Vec2(width / 2.0f + x, y));
        display->visit();
        display->setPosition(position);
    }
    render->end();
    // The queued drawing has to run before the texture is saved and handed on.
    engine::Director::getInstance()->getRenderer()->executeQueuedCommands();
    render->saveToFile(kMakeUpPictureFile, false);
    smoothPicture(render->getTexture());
    engine::Sprite* sprite = engine::Sprite::createWithTexture(render->getTexture());
    // Drawing onto a transparent texture leaves colours already multiplied by their alpha; the
    // usual blending would multiply them again and darken soft edges.
    if (sprite) sprite->setBlendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
    return sprite;
}

// Gives an empty sprite, not null, when the model or bone is missing or the bone shows something
// other than a smear canvas; saveMakeUpInMap relies on that. The sprite uses the canvas's own
// texture, without copying its pixels.
engine::Sprite* MakeUpLayer::getMakeUpSprite(const std::string& boneName)
{
    if (!m_pModel) {
        engine::log("makeup model 未初始化...");
        return engine::Sprite::create();
    }
    engine::armature::Bone* bone = m_pModel->getBone(boneName);
    auto* canvas = bone ? dynamic_cast<SmearBone*>(bone->getDisplayRenderNode()) : nullptr;
    engine::Sprite* sprite = canvas ? engine::Sprite::createWithTexture(canvas->getTexture()) : nullptr;
    if (!sprite) return engine::Sprite::create();
    sprite->setFlippedY(true);
    sprite->setBlendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
    return sprite;
}

void MakeUpLayer::saveMakeUpInMap(engine::Map<std::string, engine::Sprite*>* pictures, bool mipmap)
{
    if (!pictures) return;
    pictures->clear();
    for (const std::string& name : m_vSaveBoneNames) {
        engine::Sprite* sprite = getMakeUpSprite(name);
        // An empty sprite may have no texture, which smoothPicture accepts. For a real one this
        // changes the sampling of the canvas's texture itself, because it is shared.
        if (mipmap) smoothPicture(sprite->getTexture());
        pictures->insert(name, sprite);
    }
}

// Walks the bones "<type>_1", "<type>_2" and so on until one is missing, so the numbering must
// have no gap: with hair_1, hair_2 and hair_4 the last is not reached. The result tells whether
// the first bone exists, not whether a picture was found.
bool MakeUpLayer::changeClothes(const std::string& type, long index)
{
    if (!m_pModel) {
        engine::log("没有初始化MakeUp界面的模特...");
        return false;
    }
    const std::string root = getMakeUpRootPath();
    bool firstFound = false;
    for (int part = 1;; ++part) {
        engine::armature::Bone* bone = m_pModel->getBone(partName(type, part));
        if (!bone) break;
        if (part == 1) firstFound = true;
        engine::Sprite* picture = engine::Sprite::create(format("%s/%s/%ld_%d.png", root, type, index, part));
        if (!picture && part == 1) picture = engine::Sprite::create(format("%s/%s/%ld.png", root, type, index, 0));
        if (picture) {
            // An earlier pick without a picture may have set the display to -1, so display 0 is
            // brought back before its sprite is asked for and given the new frame.
            bone->changeDisplayWithIndex(0, true);
            if (auto* shown = dynamic_cast<engine::Sprite*>(bone->getDisplayRenderNode()))
                shown->setSpriteFrame(picture->getSpriteFrame());
        } else if (part == 1 || type == "hair") {
            // Index -1 shows nothing. Part 1 and all hair parts are emptied when their picture is
            // missing; further parts of other categories keep what they show. A hair item with
            // just "3_1.png" therefore clears hair_2.
            bone->changeDisplayWithIndex(-1, true);
        }
    }
    // Replaced pictures may leave textures nobody references; dropping them here keeps memory from
    // growing with each pick.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    return firstFound;
}

void MakeUpLayer::onEnter()
{
    StudioLayer::onEnter();
    ToolManager* manager = ToolManager::getInstance();
    // Each callback holds its own share of the flag, which therefore outlives the layer. onExit
    // does not take the callbacks back, so they check the flag before using this.
    std::shared_ptr<bool> alive = m_pAlive;
    auto hook = [this, alive](void (MakeUpLayer::*member)(Tool*)) {
        return [this, alive, member](Tool* tool) {
            if (*alive) (this->*member)(tool);
        };
    };
    manager->setToolBeginCallback(hook(&MakeUpLayer::toolBegin));
    manager->setToolMoveCallback(hook(&MakeUpLayer::toolMove));
    manager->setToolEndCallback(hook(&MakeUpLayer::toolEnd));
    manager->setToolClickCallback(hook(&MakeUpLayer::toolClick));
    // Registered apart from the others because it returns a value; once the layer is gone the
    // answer is false.
    manager->setTouchToolCallback([this, alive](Tool* tool) { return *alive && touchTool(tool); });
    manager->setToolNotUseCallback(hook(&MakeUpLayer::toolCanNotUse));
}

void MakeUpLayer::onExit()
{
    StudioLayer::onExit();
}

// The children hear of no transition: the studio's nodes need none.
void MakeUpLayer::onEnterTransitionDidFinish() {}

void MakeUpLayer::onExitTransitionDidStart() {}

bool MakeUpLayer::onBackKeyDown()
{
    return true;
}
