/*
 * Keeps the current girl's makeup, nail and cake pictures and clothes in memory and saves them
 * into a record file shared by all girls. The id in the settings store decides whose entry is
 * loaded and saved. addPicture saves the record at once, whereas saveMakeup and the dress setters
 * change only memory until saveModelsData runs. New pictures are listed in the journal before they
 * are written, and replaced ones are deleted only after a record without them is on disk. Choosing
 * another girl drops whatever was not saved.
 */
#include "depends/component/data/RoleManager.h"

#include <cstdio>
#include <cstdlib>
#include <regex>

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
    // A missing key gives the shared Null value, which the callers read as empty text, list or
    // map. The result is a reference, so the map must outlive it.
    return found == map.end() ? engine::Value::Null : found->second;
}

// A picture name of the record as a file of the writable folder, or "" (logged) when the name would
// reach elsewhere: such a name is left out of the girl's record.
std::string pictureName(const engine::Value& value, const std::string& girl, const char* key)
{
    std::string name = value.asString();
    if (name.empty() || !engine::FileUtils::getInstance()->getWritablePathOfName(name).empty()) return name;
    engine::log("RoleManager: girl %s's %s \"%s\" is no picture of the writable folder, left out", girl.c_str(),
                key, name.c_str());
    return std::string();
}

engine::ValueVector pictureNames(const engine::Value& list, const std::string& girl, const char* key)
{
    engine::ValueVector names;
    for (const engine::Value& value : list.asValueVector()) {
        std::string name = pictureName(value, girl, key);
        if (!name.empty()) names.push_back(engine::Value(name));
    }
    return names;
}

// The names the record's pictures are made with.
bool isRecordPicture(const std::string& name)
{
    // Matches whole names such as 2_cakePic_1700000000000.png and make_render_1700000000000_2.png.
    // reload uses it to pick leftover temporaries, so it must follow changes to the names built in
    // addPicture and saveMakeup.
    static const std::regex kPicture("-?[0-9]+_(cakePic|nailPic)_[0-9]+\\.png|make_render_[0-9]+_-?[0-9]+\\.png");
    return std::regex_match(name, kPicture);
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
    m_dressData.clear();
    m_dressClothType.clear();
    m_nailPics.clear();
    m_cakePics.clear();
    m_makeupPic.clear();
    m_chosenModelId = 1;
    m_dropAfterSave.clear();
    m_lastPictureName.clear();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Left by a process killed in the middle of a save.
    files->removeStaleTemporaries(recordPath());
    files->removeStaleTemporaries(isRecordPicture);
    // A damaged record is kept aside before the first save could write over the other girls' work.
    m_modelsInfo = files->getValueMapFromSavedFile(recordPath());
    // The record is read before the journal is settled: isNamedByRecord searches m_modelsInfo, and
    // against an empty map settle would delete the listed pictures that are in use.
    m_journal.load();
    m_journal.settle([this](const std::string& name) { return isNamedByRecord(name); });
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
    // Ids start at 1 and the array at 0: girl 3 is kModelNames[2], "sara".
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
    // Stored before the record is loaded, because loadCurrentRecord takes the id from the store
    // and not from m_chosenModelId.
    settings->setStringForKey(kSelectedModelKey, std::to_string(m_chosenModelId));
    settings->flush();
    // What the previous girl dropped unsaved is still named by the record on disk; what she made unsaved
    // never will be.
    m_dropAfterSave.clear();
    m_journal.settle([this](const std::string& name) { return isNamedByRecord(name); });
    loadCurrentRecord();
}

void RoleManager::insertDressTypeIndex(const std::string& type, const std::string& index)
{
    // Held in memory only: saveModelsData must run before another girl is chosen, or the choice is
    // lost.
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

bool RoleManager::isNamedByRecord(const std::string& name) const
{
    // Every girl is searched, not just the current one, so settling does not remove a listed
    // picture that another girl's record names.
    for (const auto& [girl, entry] : m_modelsInfo) {
        const engine::ValueMap& record = entry.asValueMap();
        if (entryOf(record, kMakeupPicKey).asString() == name) return true;
        for (const char* key : {kNailPicKey, kCakePicKey}) {
            for (const engine::Value& listed : entryOf(record, key).asValueVector()) {
                if (listed.asString() == name) return true;
            }
        }
    }
    return false;
}

void RoleManager::loadCurrentRecord()
{
    // Replaces all five working fields, so unsaved changes are lost; a girl without an entry
    // starts empty.
    const std::string girl = std::to_string(getLatestModel());
    const engine::ValueMap& record = entryOf(m_modelsInfo, girl.c_str()).asValueMap();
    m_makeupPic = pictureName(entryOf(record, kMakeupPicKey), girl, kMakeupPicKey);
    m_nailPics = pictureNames(entryOf(record, kNailPicKey), girl, kNailPicKey);
    m_cakePics = pictureNames(entryOf(record, kCakePicKey), girl, kCakePicKey);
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
    // Read again from disk so that only this girl's entry is replaced and the others are written
    // back as stored.
    m_modelsInfo = files->getValueMapFromSavedFile(path);
    m_modelsInfo[std::to_string(id)] = std::move(record);
    if (!files->writeToFile(m_modelsInfo, path)) {
        engine::log("RoleManager: the record \"%s\" was not written", path.c_str());
        return false;
    }
    // Reached only after a successful write. Deleting earlier could leave the old record on disk
    // naming pictures that are gone.
    for (const std::string& name : m_dropAfterSave) {
        std::string picture = files->getWritablePathOfName(name);
        if (!picture.empty()) files->removeFile(picture);
    }
    m_dropAfterSave.clear();
    m_journal.settle([this](const std::string& name) { return isNamedByRecord(name); });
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
    // Remembered because the file may not exist yet when the next name is asked for, so the disk
    // check alone would miss it. If the name for 1000 is taken, 1001 is tried next.
    m_lastPictureName = picked;
    return picked;
}

void RoleManager::addPicture(engine::Image* image, engine::ValueVector& list, const char* kind, bool withAlpha)
{
    int id = getLatestModel();
    std::string name = newPictureName(
        [id, kind](long long millis) { return std::to_string(id) + kind + std::to_string(millis) + ".png"; });
    std::string path = engine::FileUtils::getInstance()->getWritablePath() + name;
    // With a and b stored, adding c drops a and leaves b, c; a list of one just grows.
    std::string dropped = list.size() >= 2 ? list.front().asString() : std::string();
    std::vector<std::string> listed{name};
    // The outgoing picture is listed as well: if the process ends after the record is written but
    // before the deletion, the next start removes it.
    if (!dropped.empty()) listed.push_back(dropped);
    // Evaluated in this order, so no file is written unless the journal has listed it. withAlpha
    // is negated for saveToFile.
    if (!image || !m_journal.add(listed) || !image->saveToFile(path, !withAlpha)) {
        // A name without its file would leave the record pointing at nothing.
        engine::log("RoleManager: the picture \"%s\" was not written, not recorded", path.c_str());
        m_journal.drop(name);
        return;
    }
    if (!dropped.empty()) {
        // Queued before saving, because saveModelsData deletes the queued files once the record is
        // written.
        m_dropAfterSave.push_back(dropped);
        list.erase(list.begin());
    }
    list.push_back(engine::Value(name));
    if (saveModelsData()) return;
    // No record names the picture: it goes, and the record in memory is as it was.
    list.pop_back();
    // A failed save leaves the queue untouched, so its last entry is still the one added above;
    // the oldest picture returns to the front.
    if (!dropped.empty()) {
        list.insert(list.begin(), engine::Value(dropped));
        m_dropAfterSave.pop_back();
    }
    m_journal.drop(name);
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
        // The nodes are shifted onto the canvas: with width 400, dx 10 and dy 20, a node at (5, 0)
        // is moved to (215, 20).
        node->setPosition(node->getPosition() + engine::Vec2(size.width / 2 + dx, dy));
        node->visit();
    }
    texture->end();
    // Drawn now, so the picture is complete before anything else changes the model.
    engine::Director::getInstance()->getRenderer()->executeQueuedCommands();
    // Positions go back only after the queued drawing has run, so the model on screen keeps its
    // place.
    for (const Moved& m : moved) m.node->setPosition(m.position);

    int id = getLatestModel();
    std::string name = newPictureName([id](long long millis) {
        char text[96];
        std::snprintf(text, sizeof(text), "make_render_%lld_%d.png", millis, id);
        return std::string(text);
    });
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string folder = files->getWritablePath();
    // Only a picture of this girl is hers to delete (its name ends with her id).
    std::string old = m_makeupPic;
    std::string idText = std::to_string(id);
    std::string oldPath = old.empty() ? std::string() : files->getWritablePathOfName(old);
    // For girl 2, make_render_1700000000000_2.png qualifies because a 2 stands right before .png.
    // The length is tested first, since the later offsets would wrap below zero for a short name.
    const bool dropOld = old.size() > 4 + idText.size() && old.compare(old.size() - 4, 4, ".png") == 0 &&
                         old.compare(old.size() - 4 - idText.size(), idText.size(), idText) == 0 &&
                         !oldPath.empty() && files->isFileExist(oldPath);
    std::vector<std::string> listed{name};
    if (dropOld) listed.push_back(old);
    // newImage hands over a reference that this method has to release itself, whether or not
    // saving works.
    engine::Image* image = texture->newImage(true);
    bool saved = image && m_journal.add(listed) && image->saveToFile(folder + name, false);
    if (image) image->release();
    if (!saved) {
        engine::log("RoleManager: the makeup picture \"%s\" was not written", name.c_str());
        m_journal.drop(name);
        return;
    }
    // The record on disk may still name the old picture, so it is only queued; the next successful
    // saveModelsData records the new name and then deletes the old file.
    if (dropOld) m_dropAfterSave.push_back(old);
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
    // Indexes are kept as text in the record and converted here; text that is no number reads as
    // 0.
    for (const auto& [type, index] : m_dressData) data[type] = std::atoi(index.asString().c_str());
    return data;
}

std::string RoleManager::getClothType() const
{
    return m_dressClothType;
}
