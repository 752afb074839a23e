#pragma once
// The nail salon's stored designs: single nails and whole hands, each a property list in the writable
// folder ("SingleFingerStoreFile.zb": id to record, "FullFingerStoreFile.zb": id to the records of the
// hand's nails), with their canvas and thumbnail pictures beside them, and the slot and video counters
// of the saved-designs popup in the settings store. GL thread only.
//
// Every file is replaced atomically and every picture is written before the record that names it, so a
// process killed at any moment leaves store files that parse and name only pictures that exist; the
// pictures of a save that never reached its file, and unfinished temporary files, go at the next start. Records
// that are damaged (an id that is not a number, a missing field or picture) are logged and left out of
// the lists, so their slot shows as free; they stay in the file untouched. Deleting a design leaves its
// pictures where they are.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/utils/SingleTon.h"
#include "depends/component/data/PictureJournal.h"
#include "depends/component/data/StorageDataItem.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {
class Image;
class Node;
class Ref;
class RenderTexture;
} // namespace engine

class NailItem;

class StorageManager : public SingleTon<StorageManager> {
public:
    enum ItemType : int {
        FULL_FINGER = 0,
        SINGLE_FINGER = 1,
    };

    static constexpr const char* kSingleStoreFile = "SingleFingerStoreFile.zb";
    static constexpr const char* kFullStoreFile = "FullFingerStoreFile.zb";
    static const engine::Size THUMBNAIL_SIZE;

    ~StorageManager() override;

    // Reads both files again from the writable folder of this moment, as at start (tests point the
    // writable folder elsewhere first); damaged files are kept aside as "<name>.corrupt".
    void reload();

    // Copies of the lists, oldest save first; the store owns the items (valid until the list after next).
    std::vector<StorageDataItem*> getSingleFingerDatas();
    std::vector<std::vector<StorageDataItem*>> getFullFingerDatas();

    // Rebuild a list from its map.
    void parseStoredSingleModelData();
    void parseStoredFullModelData();
    // A new item of one record map (its id is not set); the caller owns it.
    StorageDataItem* parseModelData(const engine::ValueMap& record);
    std::vector<TransformInfo> parseTransformInfos(const engine::ValueMap& group);
    // The placements of the sprites, keyed by picture name; the first sprite of a name wins.
    engine::ValueMap parseInfo(const std::map<engine::Node*, std::string>& sprites);
    // Writes the map of the kind to its file, then rebuilds its list.
    void synchroStoreInfo(ItemType type);

    // One nail as a single-nail design, two or more as a hand; the thumbnail's file name.
    std::string storeFingerNail(std::vector<NailItem*> nails);
    std::string storeSingleFingerNail(NailItem* nail);
    std::string storeFullFingerNail(std::vector<NailItem*> nails);
    // One nail's record without its thumbnail; writes its canvas picture.
    engine::ValueMap buildStoreData(NailItem* nail);
    std::string storeCanvasImage(NailItem* nail);
    std::string storeThumbnailImage(engine::Image* image);
    std::string createCanvasFileName();
    std::string createThumbnailFileName();
    static int64_t currentTimeMillis();
    // The nails laid out on a 180 x 180 picture (put back before this returns); a new image the caller
    // releases, or null without a GL context.
    engine::Image* createThumbnail(std::vector<NailItem*> nails);
    engine::RenderTexture* captureNodeImage(engine::Node* node);

    // The pictures stay in the writable folder.
    void deleteStoredNailInfo(std::string id, bool single);

    int getMaxStoreCount(ItemType kind);
    void increaseMaxStoreCount(ItemType kind, int n);
    int getCurrentStoreCount(ItemType kind);
    int getCurrentVideoWatchCount(ItemType kind);
    void increaseVideoWatchCount(ItemType kind, int n);
    int getVideoTargetCount(ItemType kind);
    void resetVideoStatus(ItemType kind);
    // Both kinds' video progress starts over once more than 86400 s passed since the last watched video.
    void checkVideoExpire();

private:
    friend class SingleTon<StorageManager>;
    StorageManager();

    using Items = std::vector<std::unique_ptr<StorageDataItem>>;

    std::string storePath(ItemType type) const;
    // Writes the map of the kind to its file; false (logged) when that failed.
    bool writeStore(ItemType type);
    // Whether a record of either map names the picture.
    bool isNamedByStore(const std::string& name) const;
    // Writes the picture listed as unsaved; false (logged, nothing written) when that failed.
    bool writePicture(engine::Image* image, const std::string& name, const char* what);
    // The record's pictures are in the writable folder and its fields have their kinds (else logged).
    bool isSoundRecord(const std::string& id, const engine::Value& record);
    // A name of the suffix not used by a file of the writable folder nor by one made before.
    std::string newPictureName(const char* suffix);
    // The item's ownership moves to the current generation of the kind.
    StorageDataItem* keep(Items& items, StorageDataItem* item);

    engine::ValueMap m_singleStoreInfo;
    engine::ValueMap m_fullStoreInfo;
    std::vector<std::vector<StorageDataItem*>> m_fullFingerDatas;
    std::vector<StorageDataItem*> m_singleFingerDatas;

    // The items of the lists, and of the lists before them: holders fetch again after every change.
    Items m_singleItems;
    Items m_singleItemsBefore;
    Items m_fullItems;
    Items m_fullItemsBefore;
    int64_t m_lastPictureMillis = 0;
    // The pictures of the save in progress, until its file is written.
    PictureJournal m_journal{"FingerStore.unsaved"};
};
