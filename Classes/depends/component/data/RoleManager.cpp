#include "depends/component/data/RoleManager.h"

#include <cstdio>
#include <cstdlib>

#include "Component/helper/LmHelper.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/Renderer.h"

namespace {

const std::string kModelInfoFile = "ModelInfoFile.txt";
const char* const kSelectedModelKey = "selected_model_id";
const char* const kModelNames[] = {"emma", "lisa", "sara", "ann"};

const char* const kNailPicKey = "nail_pic";
const char* const kCakePicKey = "cake_pic";
const char* const kMakeupPicKey = "makeup_pic";
const char* const kDressDataKey = "dress_data";
const char* const kDressClothTypeKey = "dress_cloth_type";

const engine::Value& entryOf(const engine::ValueMap& map, const char* key)
{
    auto found = map.find(key);
    return found == map.end() ? engine::Value::Null : found->second;
}

std::vector<std::string> namesOf(const engine::ValueVector& list)
{
    std::vector<std::string> names;
    for (const engine::Value& name : list) names.push_back(name.asString());
    return names;
}

} // namespace

RoleManager::RoleManager()
{
    reload();
}

void RoleManager::reload()
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string path = recordPath();
    m_modelsInfo = files->isFileExist(path) ? files->getValueMapFromFile(path) : engine::ValueMap();
    loadCurrentRecord();
}

RoleManager::~RoleManager() = default;

int RoleManager::getLatestModel()
{
    std::string id = engine::SettingsStore::getInstance()->getStringForKey(kSelectedModelKey, "1");
    return std::atoi(id.c_str());
}

std::string RoleManager::getLatestModelName()
{
    int id = getLatestModel();
    if (id < 1 || id > 4) {
        // The hub only ever stores 1 to 4; a damaged store must not index past the names.
        engine::log("RoleManager: no girl with id %d, using %s", id, kModelNames[0]);
        return kModelNames[0];
    }
    return kModelNames[id - 1];
}

void RoleManager::chooseModel(int modelId)
{
    m_chosenModelId = modelId;
    setLatestModel();
}

void RoleManager::setLatestModel()
{
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    settings->setStringForKey(kSelectedModelKey, std::to_string(m_chosenModelId));
    settings->flush();
    // What the previous girl dropped unsaved is still named by the record on disk.
    m_dropAfterSave.clear();
    loadCurrentRecord();
}

void RoleManager::insertDressTypeIndex(const std::string& type, const std::string& index)
{
    m_dressData[type] = index;
}

void RoleManager::setLastDressClothType(const std::string& type)
{
    m_dressClothType = type;
}

std::string RoleManager::recordPath()
{
    return engine::FileUtils::getInstance()->getWritablePath() + kModelInfoFile;
}

void RoleManager::loadCurrentRecord()
{
    const engine::Value& entry = entryOf(m_modelsInfo, std::to_string(getLatestModel()).c_str());
    const engine::ValueMap& record = entry.asValueMap();
    m_makeupPic = entryOf(record, kMakeupPicKey).asString();
    m_nailPics = entryOf(record, kNailPicKey).asValueVector();
    m_cakePics = entryOf(record, kCakePicKey).asValueVector();
    m_dressData = entryOf(record, kDressDataKey).asValueMap();
    m_dressClothType = entryOf(record, kDressClothTypeKey).asString();
}

bool RoleManager::saveModelsData()
{
    int id = getLatestModel();
    engine::ValueMap record;
    record[kNailPicKey] = m_nailPics;
    record[kCakePicKey] = m_cakePics;
    record[kMakeupPicKey] = m_makeupPic;
    record[kDressDataKey] = m_dressData;
    record[kDressClothTypeKey] = m_dressClothType;

    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string path = recordPath();
    if (files->isFileExist(path)) m_modelsInfo = files->getValueMapFromFile(path);
    m_modelsInfo[std::to_string(id)] = std::move(record);
    if (!files->writeToFile(m_modelsInfo, path)) {
        engine::log("RoleManager: the record \"%s\" was not written", path.c_str());
        return false;
    }
    std::string folder = files->getWritablePath();
    for (const std::string& name : m_dropAfterSave) files->removeFile(folder + name);
    m_dropAfterSave.clear();
    return true;
}

std::string RoleManager::newPictureName(const std::function<std::string(long long millis)>& name)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string folder = files->getWritablePath();
    long long millis = LmHelper::currentTimeMillis();
    std::string picked = name(millis);
    // Two pictures in one millisecond would share a name: the later one takes the next free one.
    while (picked == m_lastPictureName || files->isFileExist(folder + picked)) picked = name(++millis);
    m_lastPictureName = picked;
    return picked;
}

void RoleManager::addPicture(engine::Image* image, engine::ValueVector& list, const char* kind, bool withAlpha)
{
    int id = getLatestModel();
    std::string name = newPictureName(
        [id, kind](long long millis) { return std::to_string(id) + kind + std::to_string(millis) + ".png"; });
    std::string path = engine::FileUtils::getInstance()->getWritablePath() + name;
    if (!image || !image->saveToFile(path, !withAlpha)) {
        // A name without its file would leave the record pointing at nothing.
        engine::log("RoleManager: the picture \"%s\" was not written, not recorded", path.c_str());
        return;
    }
    if (list.size() >= 2) {
        m_dropAfterSave.push_back(list.front().asString());
        list.erase(list.begin());
    }
    list.push_back(engine::Value(name));
    saveModelsData();
}

void RoleManager::addCakePicture(engine::Image* image)
{
    addPicture(image, m_cakePics, "_cakePic_", true);
}

void RoleManager::addNailPicture(engine::Image* image)
{
    addPicture(image, m_nailPics, "_nailPic_", false);
}

void RoleManager::saveMakeup(engine::armature::Armature* armature, const engine::Size& size,
                             const std::vector<std::string>& boneNames, float dx, float dy)
{
    int width = static_cast<int>(size.width);
    int height = static_cast<int>(size.height);
    engine::RenderTexture* texture = width > 0 && height > 0 ? engine::RenderTexture::create(width, height) : nullptr;
    if (!texture) {
        engine::log("RoleManager: no makeup picture of %d x %d", width, height);
        return;
    }
    struct Moved {
        engine::Node* node;
        engine::Vec2 position;
    };
    std::vector<Moved> moved;
    texture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    for (const std::string& boneName : boneNames) {
        engine::armature::Bone* bone = armature ? armature->getBone(boneName) : nullptr;
        engine::Node* node = bone ? bone->getDisplayRenderNode() : nullptr;
        if (!node) continue;
        moved.push_back({node, node->getPosition()});
        node->setPosition(node->getPosition() + engine::Vec2(size.width / 2 + dx, dy));
        node->visit();
    }
    texture->end();
    // Drawn now, so the picture is complete before anything else changes the model.
    engine::Director::getInstance()->getRenderer()->executeQueuedCommands();
    for (const Moved& m : moved) m.node->setPosition(m.position);

    int id = getLatestModel();
    std::string name = newPictureName([id](long long millis) {
        char text[96];
        std::snprintf(text, sizeof(text), "make_render_%lld_%d.png", millis, id);
        return std::string(text);
    });
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string folder = files->getWritablePath();
    engine::Image* image = texture->newImage(true);
    bool saved = image && image->saveToFile(folder + name, false);
    if (image) image->release();
    if (!saved) {
        engine::log("RoleManager: the makeup picture \"%s\" was not written", name.c_str());
        return;
    }
    // Only a picture of this girl is hers to delete (its name ends with her id).
    std::string old = m_makeupPic;
    std::string idText = std::to_string(id);
    if (old.size() > 4 + idText.size() && old.compare(old.size() - 4, 4, ".png") == 0 &&
        old.compare(old.size() - 4 - idText.size(), idText.size(), idText) == 0 && files->isFileExist(folder + old)) {
        m_dropAfterSave.push_back(old);
    }
    m_makeupPic = name;
}

std::string RoleManager::getMakeFileName() const
{
    return m_makeupPic;
}

std::vector<std::string> RoleManager::getCakesFileName() const
{
    return namesOf(m_cakePics);
}

std::vector<std::string> RoleManager::getNailFileName() const
{
    return namesOf(m_nailPics);
}

std::map<std::string, int> RoleManager::getDressData() const
{
    std::map<std::string, int> data;
    for (const auto& [type, index] : m_dressData) data[type] = std::atoi(index.asString().c_str());
    return data;
}

std::string RoleManager::getClothType() const
{
    return m_dressClothType;
}
