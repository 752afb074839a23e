/*
 * Saves finished nail designs and reads them back: two property-list stores, one for single nails
 * and one for hands, plus the PNG pictures their records name. The store maps in memory mirror the
 * files; the item lists handed to callers are rebuilt from them after each completed save attempt,
 * delete or reload. A save writes its pictures first, noting each in the journal, then the store,
 * and last settles or discards the journal, so the store on disk does not name a picture still to
 * be written. The settings store separately holds slot limits and the video counters, which share
 * one expiry time.
 */
#include "depends/component/data/StorageManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <regex>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "nail/NailDecoSprite.h"
#include "nail/NailItem.h"

namespace {

// These strings are field names inside stores already on disk. Renaming the canvas or thumbnail
// key would make isSoundRecord leave out every design saved before.
const char* const kCanvasKey = "KEY_CANVAS_FILE_NAME";
const char* const kThumbnailKey = "KEY_THUMBNAIL_FILE_NAME";
const char* const kStickersKey = "KEY_STICKERS_INFO";
const char* const kDecoratesKey = "KEY_DECORATES_INFO";
const char* const kFingerIndexKey = "KEY_FINGER_INDEX";
const char* const kFingerShapeKey = "KEY_FINGER_SHAPE_INDEX";

const char* const kMaxFullKey = "KEY_MAX_FULL_COUNT";
const char* const kMaxSingleKey = "KEY_MAX_SINGLE_COUNT";
const char* const kCurrentFullKey = "KEY_CURRENT_FULL_COUNT";
const char* const kCurrentSingleKey = "KEY_CURRENT_SINGLE_COUNT";
const char* const kFullVideoKey = "KEY_CURRENT_FULL_VIDEO_COUNT";
const char* const kSingleVideoKey = "KEY_CURRENT_SINGLE_VIDEO_COUNT";
const char* const kFullTargetKey = "KEY_FULL_VIDEO_TARGET_COUNT";
const char* const kSingleTargetKey = "KEY_SINGLE_VIDEO_TARGET_COUNT";
// One time, in seconds as decimal text, serves both kinds; "0" means that no window is running.
const char* const kLatestWatchKey = "KEY_LATEST_WATCH_TIME";

constexpr int kDefaultSlots = 2;
constexpr int kDefaultVideoTarget = 2;
constexpr int64_t kVideoWindowSeconds = 86400;

// Where the nails lie on the thumbnail: one nail, or the place of each nail of a hand.
struct ThumbnailPlace {
    // In the coordinates of the thumbnail board, which is THUMBNAIL_SIZE large.
    engine::Vec2 position;
    float rotation;
    int zorder;
};
constexpr float kSingleThumbnailScale = 0.33f;
const ThumbnailPlace kSingleThumbnailPlace = {engine::Vec2(-10.0f, -80.0f), 0.0f, 0};
constexpr float kHandThumbnailScale = 0.2f;
// Indexed by the nail's place in the vector given to createThumbnail. The third nail has the
// highest order and is drawn over its neighbours, the first and fifth lie lowest.
const ThumbnailPlace kHandThumbnailPlaces[] = {
    {engine::Vec2(80.0f, -70.0f), -45.0f, 0}, {engine::Vec2(30.0f, -30.0f), -20.0f, 1},
    {engine::Vec2(30.0f, 10.0f), 0.0f, 2},    {engine::Vec2(35.0f, 10.0f), 20.0f, 1},
    {engine::Vec2(14.0f, 14.0f), 45.0f, 0},
};
// Also the largest hand that storeFullFingerNail accepts, so adding a place to the table raises
// that limit too.
constexpr size_t kHandPlaces = sizeof(kHandThumbnailPlaces) / sizeof(kHandThumbnailPlaces[0]);

engine::SettingsStore* settings()
{
    return engine::SettingsStore::getInstance();
}

// Looks a field up without inserting it, as operator[] would. The result refers into the map or to
// the shared Null value, so it must not outlive the map.
const engine::Value& entryOf(const engine::ValueMap& map, const char* key)
{
    auto found = map.find(key);
    return found == map.end() ? engine::Value::Null : found->second;
}

// A save id: decimal digits only, within 64 bits.
bool readId(const std::string& text, int64_t* id)
{
    // The largest 64-bit value, 9223372036854775807, has 19 digits, so longer text is refused at
    // once. Text of 19 digits can still be too large, such as 9999999999999999999; strtoll reports
    // that through errno, which is why errno is cleared first. On false, *id is left untouched.
    if (text.empty() || text.size() > 19 || !std::all_of(text.begin(), text.end(), ::isdigit)) return false;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    *id = value;
    return true;
}

// Sort key of the item lists. An unreadable id would give 0, but the parsers have already left
// such ids out.
int64_t idOf(StorageDataItem* item)
{
    int64_t id = 0;
    readId(item->getDataID(), &id);
    return id;
}

// The names the store's pictures are made with.
bool isStorePicture(const std::string& name)
{
    static const std::regex kPicture("[0-9]+_(canvas|thumbnail)\\.png");
    return std::regex_match(name, kPicture);
}

// Gives stickers and decorations the one key type that parseInfo takes, so both are recorded by
// the same code.
std::map<engine::Node*, std::string> asNodes(const NailItem::DecoPaths& sprites)
{
    std::map<engine::Node*, std::string> nodes;
    for (const auto& [sprite, name] : sprites) nodes[sprite] = name;
    return nodes;
}

} // namespace

const engine::Size StorageManager::THUMBNAIL_SIZE(180.0f, 180.0f);

StorageManager::StorageManager()
{
    reload();
}

// Both stores must be in memory before the journal is settled, since isNamedByStore searches both.
// Settling after the first alone would treat the pictures of the second as unnamed.
void StorageManager::reload()
{
    m_singleStoreInfo.clear();
    m_fullStoreInfo.clear();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Left by a process killed in the middle of a save.
    for (ItemType type : {SINGLE_FINGER, FULL_FINGER}) files->removeStaleTemporaries(storePath(type));
    files->removeStaleTemporaries(isStorePicture);
    std::string single = storePath(SINGLE_FINGER);
    // A damaged store is kept aside before the next save could write over the designs in it.
    m_singleStoreInfo = files->getValueMapFromSavedFile(single);
    // A design left out by the parser stays in the store map, so the next save writes it back to
    // the file and its pictures still count as named.
    parseStoredSingleModelData();
    std::string full = storePath(FULL_FINGER);
    m_fullStoreInfo = files->getValueMapFromSavedFile(full);
    parseStoredFullModelData();
    m_journal.load();
    m_journal.settle([this](const std::string& name) { return isNamedByStore(name); });
}

// Tells the journal which pictures a design still uses. It searches the raw store maps and not the
// item lists, so it also finds the pictures of designs the parsers left out.
bool StorageManager::isNamedByStore(const std::string& name) const
{
    auto names = [&name](const engine::Value& record) {
        const engine::ValueMap& fields = record.asValueMap();
        return entryOf(fields, kCanvasKey).asString() == name || entryOf(fields, kThumbnailKey).asString() == name;
    };
    for (const auto& entry : m_singleStoreInfo) {
        if (names(entry.second)) return true;
    }
    for (const auto& entry : m_fullStoreInfo) {
        for (const engine::Value& record : entry.second.asValueVector()) {
            if (names(record)) return true;
        }
    }
    return false;
}

StorageManager::~StorageManager() = default;

// The folder is asked for on every call, so a reload after the writable folder has moved reads the
// stores of the new one.
std::string StorageManager::storePath(ItemType type) const
{
    return engine::FileUtils::getInstance()->getWritablePath() +
           (type == FULL_FINGER ? kFullStoreFile : kSingleStoreFile);
}

// The vector is a copy but the items are the store's own. They outlive the next rebuild of this
// kind's list and are freed by the one after it, so a holder should fetch the list again after
// every save or delete.
std::vector<StorageDataItem*> StorageManager::getSingleFingerDatas()
{
    return m_singleFingerDatas;
}

std::vector<std::vector<StorageDataItem*>> StorageManager::getFullFingerDatas()
{
    return m_fullFingerDatas;
}

// Puts the item into the list that owns it and returns the same pointer for the caller's view
// lists.
StorageDataItem* StorageManager::keep(Items& items, StorageDataItem* item)
{
    items.emplace_back(item);
    return item;
}

// Decides whether a stored record can be shown: it must be a map, and both picture names must be
// plain names of files that exist. Every refusal is logged with the design's id.
bool StorageManager::isSoundRecord(const std::string& id, const engine::Value& record)
{
    if (record.getType() != engine::Value::Type::Map) {
        engine::log("StorageManager: the design %s is not a record, left out", id.c_str());
        return false;
    }
    const engine::ValueMap& fields = record.asValueMap();
    for (const char* key : {kCanvasKey, kThumbnailKey}) {
        const engine::Value& name = entryOf(fields, key);
        std::string text = name.asString();
        // A bare file name: a record must not reach outside the writable folder.
        std::string path = name.getType() == engine::Value::Type::String
                               ? engine::FileUtils::getInstance()->getWritablePathOfName(text)
                               : std::string();
        // Empty for a value that is not text as well as for a name the folder lookup refused, so
        // one test covers both.
        if (path.empty()) {
            engine::log("StorageManager: the design %s has no %s, left out", id.c_str(), key);
            return false;
        }
        if (!engine::FileUtils::getInstance()->isFileExist(path)) {
            engine::log("StorageManager: the design %s names the missing picture %s, left out", id.c_str(),
                        text.c_str());
            return false;
        }
    }
    return true;
}

void StorageManager::parseStoredSingleModelData()
{
    m_singleFingerDatas.clear();
    // The items before stay alive one more list: a holder may not have fetched the new one yet.
    m_singleItemsBefore = std::move(m_singleItems);
    // A moved-from container is valid but its content is unspecified; clearing it makes sure the
    // new list starts empty.
    m_singleItems.clear();
    for (const auto& [id, record] : m_singleStoreInfo) {
        int64_t number = 0;
        if (!readId(id, &number)) {
            engine::log("StorageManager: the design id \"%s\" is not a number, left out", id.c_str());
            continue;
        }
        if (!isSoundRecord(id, record)) continue;
        StorageDataItem* item = keep(m_singleItems, parseModelData(record.asValueMap()));
        item->setDataID(id);
        m_singleFingerDatas.push_back(item);
    }
    // Oldest save first, compared as numbers: as text "1000" would come before "999".
    std::sort(m_singleFingerDatas.begin(), m_singleFingerDatas.end(),
              [](StorageDataItem* a, StorageDataItem* b) { return idOf(a) < idOf(b); });
}

void StorageManager::parseStoredFullModelData()
{
    m_fullFingerDatas.clear();
    m_fullItemsBefore = std::move(m_fullItems);
    m_fullItems.clear();
    for (const auto& [id, records] : m_fullStoreInfo) {
        int64_t number = 0;
        if (!readId(id, &number)) {
            engine::log("StorageManager: the design id \"%s\" is not a number, left out", id.c_str());
            continue;
        }
        const engine::ValueVector& list = records.asValueVector();
        // An empty hand must be left out here, because the sort below reads the first nail of
        // every group.
        if (records.getType() != engine::Value::Type::Vector || list.empty()) {
            engine::log("StorageManager: the hand design %s holds no nails, left out", id.c_str());
            continue;
        }
        // A structured binding cannot be captured before C++20: the lambda takes a copy.
        if (!std::all_of(list.begin(), list.end(),
                         [&, designId = id](const engine::Value& r) { return isSoundRecord(designId, r); }))
            continue;
        // Reached only when every nail of the hand is sound: one bad record drops the whole hand,
        // so a group is not shown with fingers missing.
        std::vector<StorageDataItem*> group;
        for (const engine::Value& record : list) {
            StorageDataItem* item = keep(m_fullItems, parseModelData(record.asValueMap()));
            item->setDataID(id);
            group.push_back(item);
        }
        m_fullFingerDatas.push_back(group);
    }
    std::sort(m_fullFingerDatas.begin(), m_fullFingerDatas.end(),
              [](const std::vector<StorageDataItem*>& a, const std::vector<StorageDataItem*>& b) {
                  return idOf(a.front()) < idOf(b.front());
              });
}

// The caller must hand the new item to keep at once and set its id, which is the key in the store
// map and not a field of the record.
StorageDataItem* StorageManager::parseModelData(const engine::ValueMap& record)
{
    auto* item = new StorageDataItem();
    item->setCanvasPath(entryOf(record, kCanvasKey).asString());
    item->setThumbnailPath(entryOf(record, kThumbnailKey).asString());
    item->setFingerIndex(entryOf(record, kFingerIndexKey).asInt());
    item->setFingerShapeIndex(entryOf(record, kFingerShapeKey).asInt());
    item->setStickers(parseTransformInfos(entryOf(record, kStickersKey).asValueMap()));
    item->setDecorates(parseTransformInfos(entryOf(record, kDecoratesKey).asValueMap()));
    return item;
}

// The inverse of parseInfo: the key of each entry is the name, its value the placement. The infos
// come in the map's order; the drawing order is kept in zorder.
std::vector<TransformInfo> StorageManager::parseTransformInfos(const engine::ValueMap& group)
{
    std::vector<TransformInfo> infos;
    for (const auto& [name, value] : group) {
        const engine::ValueMap& placement = value.asValueMap();
        TransformInfo info;
        info.name = name;
        info.zorder = entryOf(placement, "zorder").asInt();
        info.scale = entryOf(placement, "scale").asFloat();
        info.rotation = entryOf(placement, "rotation").asFloat();
        info.position =
            engine::Vec2(entryOf(placement, "positionX").asFloat(), entryOf(placement, "positionY").asFloat());
        infos.push_back(info);
    }
    return infos;
}

// Entries are keyed by name, so a group holds one placement per name; a null sprite or a further
// sprite with a name already present is skipped.
engine::ValueMap StorageManager::parseInfo(const std::map<engine::Node*, std::string>& sprites)
{
    engine::ValueMap group;
    for (const auto& [sprite, name] : sprites) {
        if (!sprite || group.count(name)) continue;
        engine::ValueMap placement;
        placement["scale"] = sprite->getScale();
        placement["zorder"] = sprite->getLocalZOrder();
        placement["rotation"] = sprite->getRotation();
        placement["positionX"] = sprite->getPosition().x;
        placement["positionY"] = sprite->getPosition().y;
        group[name] = std::move(placement);
    }
    return group;
}

// Writes the whole map of that kind. On failure the map in memory is not rolled back; the two save
// methods take their new record out themselves.
bool StorageManager::writeStore(ItemType type)
{
    std::string path = storePath(type);
    const bool full = type == FULL_FINGER;
    if (engine::FileUtils::getInstance()->writeToFile(full ? m_fullStoreInfo : m_singleStoreInfo, path)) return true;
    engine::log("StorageManager: the store \"%s\" was not written", path.c_str());
    return false;
}

// The item lists are rebuilt whether or not the write succeeded, so they follow the map in memory.
void StorageManager::synchroStoreInfo(ItemType type)
{
    writeStore(type);
    type == FULL_FINGER ? parseStoredFullModelData() : parseStoredSingleModelData();
}

// An empty vector goes to the hand path, which refuses it and returns an empty name.
std::string StorageManager::storeFingerNail(std::vector<NailItem*> nails)
{
    return nails.size() == 1 ? storeSingleFingerNail(nails.front()) : storeFullFingerNail(nails);
}

// Returns the thumbnail's name, or an empty string when nothing was stored.
std::string StorageManager::storeSingleFingerNail(NailItem* nail)
{
    if (!nail) return "";
    engine::Image* image = createThumbnail({nail});
    std::string thumbnail = storeThumbnailImage(image);
    if (image) image->release();
    // No discard is needed here: writePicture has already dropped the failed name from the
    // journal.
    if (thumbnail.empty()) return "";
    engine::ValueMap record = buildStoreData(nail);
    if (entryOf(record, kCanvasKey).asString().empty()) {
        // The thumbnail was written before the canvas failed, and no record will name it.
        m_journal.discard();
        return "";
    }
    record[kThumbnailKey] = thumbnail;
    // Two saves in one millisecond would share an id and the second would be lost: it takes the next one.
    int64_t id = currentTimeMillis();
    while (m_singleStoreInfo.count(std::to_string(id))) ++id;
    m_singleStoreInfo[std::to_string(id)] = std::move(record);
    // From here an empty thumbnail name marks the failure: it selects discard over settle below
    // and is also what the caller gets.
    if (!writeStore(SINGLE_FINGER)) {
        // Not stored: neither the record nor its pictures stay.
        m_singleStoreInfo.erase(std::to_string(id));
        thumbnail.clear();
    }
    thumbnail.empty() ? m_journal.discard()
                      : m_journal.settle([this](const std::string& name) { return isNamedByStore(name); });
    // Comes after the pictures are on disk, since the parser leaves out a record whose files it
    // cannot find.
    parseStoredSingleModelData();
    return thumbnail;
}

std::string StorageManager::storeFullFingerNail(std::vector<NailItem*> nails)
{
    // The size is limited because createThumbnail has a place for no more nails, and nulls are
    // refused because buildStoreData uses each nail unchecked.
    if (nails.empty() || nails.size() > kHandPlaces || std::find(nails.begin(), nails.end(), nullptr) != nails.end()) {
        engine::log("StorageManager: a hand of %zu nails is not stored", nails.size());
        return "";
    }
    engine::Image* image = createThumbnail(nails);
    std::string thumbnail = storeThumbnailImage(image);
    if (image) image->release();
    if (thumbnail.empty()) return "";
    engine::ValueVector records;
    for (size_t i = 0; i < nails.size(); ++i) {
        engine::ValueMap record = buildStoreData(nails[i]);
        if (entryOf(record, kCanvasKey).asString().empty()) {
            // If the third nail fails, the thumbnail and the first two canvases are already
            // written; the discard covers all three.
            m_journal.discard();
            return "";
        }
        // Replaces the 0 that buildStoreData sets for a lone nail: index 0 of the vector is stored
        // as finger 1, index 4 as finger 5.
        record[kFingerIndexKey] = static_cast<int>(i + 1);
        // All nails of the hand name the same thumbnail, while each has its own canvas.
        record[kThumbnailKey] = thumbnail;
        records.push_back(std::move(record));
    }
    // Unique among the hands only: a single design may have the same id, so an id is meaningful
    // only together with its kind.
    int64_t id = currentTimeMillis();
    while (m_fullStoreInfo.count(std::to_string(id))) ++id;
    m_fullStoreInfo[std::to_string(id)] = std::move(records);
    if (!writeStore(FULL_FINGER)) {
        m_fullStoreInfo.erase(std::to_string(id));
        thumbnail.clear();
    }
    thumbnail.empty() ? m_journal.discard()
                      : m_journal.settle([this](const std::string& name) { return isNamedByStore(name); });
    parseStoredFullModelData();
    return thumbnail;
}

// Writes the canvas picture as a side effect; an empty canvas name in the result means that
// failed. The thumbnail is left for the caller to add, and without it isSoundRecord would refuse
// the record.
engine::ValueMap StorageManager::buildStoreData(NailItem* nail)
{
    engine::ValueMap record;
    record[kCanvasKey] = storeCanvasImage(nail);
    record[kStickersKey] = parseInfo(asNodes(nail->getStickers()));
    record[kDecoratesKey] = parseInfo(asNodes(nail->getDecorates()));
    record[kFingerIndexKey] = 0;
    record[kFingerShapeKey] = nail->getNailIndex();
    return record;
}

std::string StorageManager::storeCanvasImage(NailItem* nail)
{
    SmearNode* canvas = nail ? nail->getSmearNode() : nullptr;
    // A nail without a canvas gives a null image, which writePicture reports as a failed write.
    engine::Image* image = canvas ? canvas->newImage(true) : nullptr;
    std::string name = createCanvasFileName();
    bool saved = writePicture(image, name, "canvas picture");
    if (image) image->release();
    // A record must never name a picture that is not there.
    return saved ? name : std::string();
}

std::string StorageManager::storeThumbnailImage(engine::Image* image)
{
    std::string name = createThumbnailFileName();
    return writePicture(image, name, "thumbnail") ? name : std::string();
}

bool StorageManager::writePicture(engine::Image* image, const std::string& name, const char* what)
{
    // The name enters the journal before the file is written. A process killed in between then
    // leaves a journalled name that the next reload can settle; in the other order the file could
    // stay behind unknown.
    if (image && m_journal.add({name}) &&
        image->saveToFile(engine::FileUtils::getInstance()->getWritablePath() + name, false))
        return true;
    engine::log("StorageManager: the %s %s was not written", what, name.c_str());
    m_journal.drop(name);
    return false;
}

std::string StorageManager::newPictureName(const char* suffix)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Canvases and thumbnails share the last time used, so their numbers differ too. With 5000
    // used last and the clock at 5000, or set back to 4000, the next name starts at 5001 and moves
    // on while a file has that name.
    std::string folder = files->getWritablePath();
    // The five canvases of a hand are written in one millisecond: each takes the next free one.
    int64_t millis = std::max(currentTimeMillis(), m_lastPictureMillis + 1);
    while (files->isFileExist(folder + std::to_string(millis) + suffix)) ++millis;
    m_lastPictureMillis = millis;
    return std::to_string(millis) + suffix;
}

std::string StorageManager::createCanvasFileName()
{
    return newPictureName("_canvas.png");
}

std::string StorageManager::createThumbnailFileName()
{
    return newPictureName("_thumbnail.png");
}

int64_t StorageManager::currentTimeMillis()
{
    return engine::currentTimeMillis();
}

// Draws the real nails, not copies: each is moved from its parent to a temporary board, rendered,
// then put back with its old placement. The caller releases the returned image, which is null if
// no texture could be made.
engine::Image* StorageManager::createThumbnail(std::vector<NailItem*> nails)
{
    struct Placed {
        NailItem* nail;
        float scaleX, scaleY, rotation;
        engine::Vec2 position;
        int zorder;
        engine::Node* parent;
    };
    engine::Node* board = engine::Node::create();
    board->setContentSize(THUMBNAIL_SIZE);
    std::vector<Placed> placed;
    for (size_t i = 0; i < nails.size() && i < kHandPlaces; ++i) {
        NailItem* nail = nails[i];
        if (!nail) continue;
        // Taken before the nail is detached, since that loses its parent and the lines below
        // overwrite the rest.
        placed.push_back({nail, nail->getScaleX(), nail->getScaleY(), nail->getRotation(), nail->getPosition(),
                          nail->getLocalZOrder(), nail->getParent()});
        // The parent may hold the last reference, so the nail is retained across the move until
        // the board holds it.
        nail->retain();
        nail->removeFromParentAndCleanup(false);
        const bool single = nails.size() == 1;
        const ThumbnailPlace& place = single ? kSingleThumbnailPlace : kHandThumbnailPlaces[i];
        nail->setScale(single ? kSingleThumbnailScale : kHandThumbnailScale);
        nail->setPosition(place.position);
        nail->setRotation(place.rotation);
        board->addChild(nail, place.zorder);
        nail->release();
    }
    // The nails may go back only after this returns, when the board has really been drawn.
    engine::RenderTexture* texture = captureNodeImage(board);
    for (const Placed& p : placed) {
        p.nail->retain();
        p.nail->removeFromParentAndCleanup(false);
        p.nail->setScaleX(p.scaleX);
        p.nail->setScaleY(p.scaleY);
        p.nail->setPosition(p.position);
        p.nail->setRotation(p.rotation);
        if (p.parent) p.parent->addChild(p.nail, p.zorder);
        // Set separately because a nail that had no parent is not added anywhere and would
        // otherwise keep the board's order.
        p.nail->setLocalZOrder(p.zorder);
        p.nail->release();
    }
    return texture ? texture->newImage(true) : nullptr;
}

engine::RenderTexture* StorageManager::captureNodeImage(engine::Node* node)
{
    const engine::Size& size = node->getContentSize();
    engine::RenderTexture* texture = engine::RenderTexture::create(
        static_cast<int>(size.width), static_cast<int>(size.height), engine::RenderTexture::PixelFormat::RGBA8888,
        engine::RenderTexture::kDepth24Stencil8);
    if (!texture) return nullptr;
    // Cleared to full transparency, so the thumbnail has no background where no nail lies.
    texture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    node->visit();
    texture->end();
    // Visiting only queues the drawing. It must run now, while the nails still have their
    // thumbnail placement and before the image is read back.
    engine::Director::getInstance()->getRenderer()->executeQueuedCommands();
    texture->getSprite()->getTexture()->setAntiAliasTexParameters();
    return texture;
}

// An id that is not stored erases nothing, yet the store is still written and the lists rebuilt,
// which ages the items callers hold.
void StorageManager::deleteStoredNailInfo(std::string id, bool single)
{
    (single ? m_singleStoreInfo : m_fullStoreInfo).erase(id);
    synchroStoreInfo(single ? SINGLE_FINGER : FULL_FINGER);
}

int StorageManager::getMaxStoreCount(ItemType kind)
{
    if (kind != FULL_FINGER && kind != SINGLE_FINGER) return 0;
    return settings()->getIntegerForKey(kind == FULL_FINGER ? kMaxFullKey : kMaxSingleKey, kDefaultSlots);
}

// Adds to the limit in force, default included: with nothing stored yet, n = 1 saves 3.
void StorageManager::increaseMaxStoreCount(ItemType kind, int n)
{
    if (kind != FULL_FINGER && kind != SINGLE_FINGER) return;
    settings()->setIntegerForKey(kind == FULL_FINGER ? kMaxFullKey : kMaxSingleKey, getMaxStoreCount(kind) + n);
    settings()->flush();
}

int StorageManager::getCurrentStoreCount(ItemType kind)
{
    return settings()->getIntegerForKey(kind == FULL_FINGER ? kCurrentFullKey : kCurrentSingleKey, 0);
}

// Ends the video window once more than a day has passed since the time stored, for both kinds at
// once: counts return to 0 and targets to 2. A difference of exactly 86400 seconds still counts as
// inside, 86401 does not.
void StorageManager::checkVideoExpire()
{
    const int64_t now = currentTimeMillis() / 1000;
    int64_t latest = 0;
    if (!readId(settings()->getStringForKey(kLatestWatchKey, "0"), &latest)) latest = 0;
    if (latest == 0) {
        // Missing, zero or unreadable text starts a window now; the difference below is then 0, so
        // the counters are kept.
        latest = now;
        settings()->setStringForKey(kLatestWatchKey, std::to_string(now));
        settings()->flush();
    }
    if (now - latest > kVideoWindowSeconds) {
        settings()->setIntegerForKey(kSingleVideoKey, 0);
        settings()->setIntegerForKey(kFullVideoKey, 0);
        settings()->setIntegerForKey(kSingleTargetKey, kDefaultVideoTarget);
        settings()->setIntegerForKey(kFullTargetKey, kDefaultVideoTarget);
        // Leaves no window running; the next check starts one.
        settings()->setStringForKey(kLatestWatchKey, "0");
        settings()->flush();
    }
}

int StorageManager::getCurrentVideoWatchCount(ItemType kind)
{
    checkVideoExpire();
    return settings()->getIntegerForKey(kind == SINGLE_FINGER ? kSingleVideoKey : kFullVideoKey, 0);
}

void StorageManager::increaseVideoWatchCount(ItemType kind, int n)
{
    // Read before the new time is stored: the getter first clears an expired count, which it could
    // no longer recognise once the time was renewed.
    const int count = getCurrentVideoWatchCount(kind);
    settings()->setIntegerForKey(kind == SINGLE_FINGER ? kSingleVideoKey : kFullVideoKey, count + n);
    // The window runs from the latest watch, not the first, and a watch of either kind extends it
    // for both.
    settings()->setStringForKey(kLatestWatchKey, std::to_string(currentTimeMillis() / 1000));
    settings()->flush();
}

int StorageManager::getVideoTargetCount(ItemType kind)
{
    checkVideoExpire();
    return settings()->getIntegerForKey(kind == FULL_FINGER ? kFullTargetKey : kSingleTargetKey, kDefaultVideoTarget);
}

void StorageManager::resetVideoStatus(ItemType kind)
{
    // Goes through the expiry check, so a target from an ended window is back at 2 before it is
    // doubled.
    const int target = getVideoTargetCount(kind);
    const bool single = kind == SINGLE_FINGER;
    settings()->setIntegerForKey(single ? kSingleVideoKey : kFullVideoKey, 0);
    // Each reset within a running window doubles the target, 2 to 4 to 8, until an expiry returns
    // it to 2.
    settings()->setIntegerForKey(single ? kSingleTargetKey : kFullTargetKey, 2 * target);
    // The time is shared, so the other kind's window restarts as well, although its count and
    // target stay.
    settings()->setStringForKey(kLatestWatchKey, "0");
    settings()->flush();
}
