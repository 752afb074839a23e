/*
 * Builds a nail studio on top of a StudioLayer init and serves its item grid with icons. Each init
 * form passes its base result through buildStudio, which runs the model hooks only on success.
 * Both loadTools forms hand the tool table m_pModel as it stands at the call. Icon requests go
 * through one cache keyed by category, filled on first use and emptied with the layer.
 */
#include "depends/module/makeup/NailLayer.h"

#include "Component/runtimeLibs/tool_core/ToolTable.h"
#include "LumoFramework/LumoExpanded/IAPAdapter.h"
#include "depends/module/makeup/NumberedIcons.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

NailLayer::~NailLayer()
{
    m_mIconData.clear();
}

bool NailLayer::buildStudio(bool baseInit)
{
    if (!baseInit) return false;
    initModel();
    replaceModel();
    return true;
}

bool NailLayer::initWithFile(const std::string& file)
{
    return buildStudio(StudioLayer::initWithFile(file));
}

bool NailLayer::initWithCSBFile(const std::string& file)
{
    return buildStudio(StudioLayer::initWithCSBFile(file));
}

// Calls the base init by its qualified name: going through this class's own initWithCSBFile would
// run the hooks twice.
bool NailLayer::initWithNoFile()
{
    return buildStudio(StudioLayer::initWithCSBFile(""));
}

std::vector<Tool*> NailLayer::loadTools(const std::string& csvPath)
{
    return ToolTable::loadToolList(csvPath, m_pModel);
}

ToolPageControl* NailLayer::loadTools(const std::string& csvPath, float height, float margin)
{
    return ToolTable::loadToolShelf(
        csvPath, height, margin, m_pModel, [this](int page) { pageChange(page); },
        [this](Tool* tool) { toolAdded(tool); });
}

void NailLayer::clickCallback(engine::Ref* /*sender*/, engine::ui::Widget::TouchEventType /*type*/) {}

// The tool is forgotten first, so a hideGrid override already sees m_pCurTool as null.
void NailLayer::pageChange(long /*page*/)
{
    m_pCurTool = nullptr;
    hideGrid();
}

std::string NailLayer::getIconPath(const std::string& type)
{
    return getNailRootPath() + "/" + type + "/icon";
}

engine::Vector<engine::Node*> NailLayer::getIconData(const std::string& type)
{
    return isIconLoaded(type) ? getIconDataInMap(type) : loadIconData(type);
}

// Uses find rather than operator[], which would insert an empty entry and make isIconLoaded report
// the category as loaded.
engine::Vector<engine::Node*> NailLayer::getIconDataInMap(const std::string& type)
{
    auto found = m_mIconData.find(type);
    return found == m_mIconData.end() ? engine::Vector<engine::Node*>() : found->second;
}

bool NailLayer::isIconLoaded(const std::string& type)
{
    return m_mIconData.count(type) > 0;
}

engine::Vector<engine::Node*> NailLayer::loadIconData(const std::string& type)
{
    engine::Vector<engine::Node*> icons = loadNumberedIcons(getIconPath(type), 1.0f);
    // An empty result is cached too, so a folder without icons is not counted again.
    m_mIconData.emplace(type, icons);
    return icons;
}

void NailLayer::changeGridData(const std::string& type)
{
    if (type.empty()) return;
    engine::Vector<engine::Node*> icons = getIconData(type);
    ENGINE_ASSERT(m_pAdapter, "数据适配器Apdapter未初始化");
    if (!m_pAdapter) return;
    m_pAdapter->setData(icons, type, 1);
}

std::string NailLayer::getNailRootPath()
{
    return kNailRoot;
}

void NailLayer::onEnter()
{
    StudioLayer::onEnter();
}

void NailLayer::onExit()
{
    StudioLayer::onExit();
}

void NailLayer::onEnterTransitionDidFinish() {}

void NailLayer::onExitTransitionDidStart() {}

bool NailLayer::onBackKeyDown()
{
    return true;
}
