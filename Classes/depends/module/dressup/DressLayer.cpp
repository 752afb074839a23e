/*
 * Builds a dress-up studio on top of a base layer and puts picked items on its model. The init
 * variants hand their base init's result to buildStudio, which calls the subclass hooks that make
 * the model, the grid and its adapter. changeGridData gives the adapter a category's icons, kept
 * in m_mIconData after the first load; itemClick reads that category back from the adapter and
 * passes it with the index to GameData. The scaling helpers draw a picture into a render texture
 * of its scaled size.
 */
#include "depends/module/dressup/DressLayer.h"

#include "LumoFramework/LumoExpanded/GridView.h"
#include "LumoFramework/LumoExpanded/IAPAdapter.h"
#include "depends/component/data/GameData.h"
#include "depends/module/makeup/NumberedIcons.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "editor/armature/Skin.h"
#include "engine/base/Log.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"

namespace {
const char* const kNoModel = "dress model 未初始化...";
} // namespace

DressLayer::~DressLayer()
{
    if (m_pAdapter) m_pAdapter->release();
    m_mIconData.clear();
}

// The hooks are called from init, not from the constructor, so the subclass's versions are
// reached. A failed base init returns before any of them runs.
bool DressLayer::buildStudio(bool baseInit)
{
    if (!baseInit) return false;
    initModel();
    replaceModel();
    initGridAndAdapter();
    return true;
}

bool DressLayer::initWithFile(const std::string& file)
{
    return buildStudio(StudioLayer::initWithFile(file));
}

bool DressLayer::initWithCSBFile(const std::string& file)
{
    return buildStudio(StudioLayer::initWithCSBFile(file));
}

bool DressLayer::initWithNoFile()
{
    return buildStudio(LFLayer::init());
}

// The armature takes precedence if both models are set. The chosen mark moves even when neither
// exists.
void DressLayer::itemClick(GridView*, long index)
{
    const std::string type = m_pAdapter ? m_pAdapter->getType() : std::string();
    if (m_pArmature) {
        changeClothes(type, index, true);
    } else if (m_pSkeleton) {
        changeClothesWithSpine(type, index, true);
    }
    if (m_pAdapter) m_pAdapter->setChoose(index);
}

void DressLayer::changeGridData(const std::string& type)
{
    engine::Vector<engine::Node*> icons = getIconData(type);
    if (!m_pAdapter) {
        ENGINE_ASSERT(false, "数据适配器Apdapter未初始化");
        return;
    }
    m_pAdapter->setData(icons, type, 1);
}

std::string DressLayer::getIconPath(const std::string& type)
{
    return getDressRootPath() + "/" + type + "/icon";
}

std::string DressLayer::getDressRootPath()
{
    return kDressRoot;
}

engine::Vector<engine::Node*> DressLayer::getIconData(const std::string& type)
{
    return isIconLoaded(type) ? getIconDataInMap(type) : loadIconData(type);
}

engine::Vector<engine::Node*> DressLayer::getIconDataInMap(const std::string& type)
{
    auto found = m_mIconData.find(type);
    return found == m_mIconData.end() ? engine::Vector<engine::Node*>() : found->second;
}

// The key counts, not the number of icons: a category that gave no icons is stored as an empty
// list and not loaded again.
bool DressLayer::isIconLoaded(const std::string& type)
{
    return m_mIconData.count(type) > 0;
}

engine::Vector<engine::Node*> DressLayer::loadIconData(const std::string& type)
{
    engine::Vector<engine::Node*> icons = loadNumberedIcons(getIconPath(type), 0.7f);
    m_mIconData.emplace(type, icons);
    return icons;
}

void DressLayer::changeMakeUps(const engine::Map<std::string, engine::Sprite*>& pictures, float scale)
{
    if (!m_pArmature) {
        engine::log("%s", kNoModel);
        return;
    }
    for (const auto& [name, picture] : pictures) changeSkinWithScale(name, picture, scale);
}

void DressLayer::changeClothes(const std::string& type, long index, bool hideMissing)
{
    // GameData logs the missing model.
    GameData::getInstance()->changeClothes(
        m_pArmature, type, index, [this](const std::string&) { return getDressRootPath(); }, hideMissing);
}

void DressLayer::changeClothesWithSpine(const std::string& type, long index, bool hideMissing)
{
    GameData::getInstance()->changeClothesWithSpine(
        m_pSkeleton, type, index, [this](const std::string&) { return getDressRootPath(); }, hideMissing);
}

std::string DressLayer::getIconName(const std::string& type, int n)
{
    return "dress/" + type + "/icon/" + std::to_string(n) + ".png";
}

void DressLayer::changeSkinWithScale(const std::string& boneName, engine::Node* node, float scale)
{
    if (!m_pArmature) {
        engine::log("%s", kNoModel);
        return;
    }
    engine::armature::Bone* bone = m_pArmature->getBone(boneName);
    if (!bone || !node) return;
    const engine::armature::BoneTransform& rest = bone->getBoneData()->getSetup();
    // Keeps the rest point fixed while scaling: rest (100, 40) at scale 0.5 gives position (50,
    // 20), so an offset of (100, 40) in the node lands at 50 + 50 = 100 and 20 + 20 = 40, where it
    // lay unscaled at position zero.
    node->setPosition(engine::Vec2(rest.x * (1.0f - scale), rest.y * (1.0f - scale)));
    node->setScale(scale);
    bone->addDisplay(node, 0);
    bone->changeDisplayWithIndex(0, true);
}

engine::Sprite* DressLayer::renderScaled(engine::Sprite* picture, float scale)
{
    if (!picture) {
        ENGINE_ASSERT(false, "");
        return nullptr;
    }
    // With anchor and position at zero the picture's lower left corner falls on the texture's
    // origin, so the drawing fills it. The size is cut to whole pixels: 101 wide at 0.5 gives 50.
    picture->setAnchorPoint(engine::Vec2::ZERO);
    picture->setPosition(engine::Vec2::ZERO);
    picture->setScale(scale);
    const engine::Size size = picture->getContentSize();
    engine::RenderTexture* render =
        engine::RenderTexture::create(static_cast<int>(size.width * scale), static_cast<int>(size.height * scale));
    if (!render) return nullptr;
    render->begin();
    picture->visit();
    render->end();
    engine::Sprite* sprite = render->getSprite();
    if (sprite && sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
    return sprite;
}

engine::Sprite* DressLayer::getScaleSprite(const std::string& file, float scale)
{
    return renderScaled(engine::Sprite::create(file), scale);
}

engine::armature::Skin* DressLayer::getScaleSkin(const std::string& file, float scale)
{
    engine::Sprite* sprite = getScaleSprite(file, scale);
    if (!sprite) return nullptr;
    engine::armature::Skin* skin = engine::armature::Skin::createWithSpriteFrame(sprite->getSpriteFrame());
    // The skin takes over the sprite's frame, which carries no flip, and render textures are
    // stored upside down, so the skin has to be flipped itself.
    if (skin) skin->setFlippedY(true);
    return skin;
}
