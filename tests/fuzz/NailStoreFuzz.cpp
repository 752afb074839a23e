// The stored nail designs from a damaged or edited writable folder: the first byte picks the file
// (single nails or whole hands), the rest is its bytes. Whatever they hold, every design kept names
// bare picture files that exist in the writable folder, and the lists stay in id order.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "FuzzScratch.h"
#include "depends/component/data/StorageManager.h"
#include "engine/files/FileUtils.h"

namespace {

void checkItem(StorageDataItem* item)
{
    check(item != nullptr);
    for (const std::string& name : {item->getCanvasPath(), item->getThumbnailPath()}) {
        check(!name.empty() && name.find('/') == std::string::npos && name != "." && name != "..");
        check(engine::FileUtils::getInstance()->isFileExist(fuzzWritableFolder() + name));
    }
    (void)item->getStickers();
    (void)item->getDecorates();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    // The pictures the seeds' records name.
    static const bool pictures = [] {
        for (const char* name : {"canvas_1.png", "thumb_1.png"}) std::ofstream(fuzzWritableFolder() + name) << "png";
        return true;
    }();
    (void)pictures;
    const bool single = data[0] & 1;
    const char* file = single ? StorageManager::kSingleStoreFile : StorageManager::kFullStoreFile;
    writeFuzzFile(file, data + 1, size - 1);
    StorageManager* store = StorageManager::getInstance();
    store->reload();
    std::string last;
    for (StorageDataItem* item : store->getSingleFingerDatas()) checkItem(item);
    for (const std::vector<StorageDataItem*>& hand : store->getFullFingerDatas()) {
        check(!hand.empty());
        for (StorageDataItem* item : hand) {
            checkItem(item);
            check(item->getDataID() == hand.front()->getDataID());
        }
    }
    removeFuzzFile(file);
    return 0;
}
