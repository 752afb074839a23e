#pragma once
// One stored nail of the design store: the files of its canvas and of its save's thumbnail (names in the
// writable folder), its place in the saved list, its shape and its stickers and decorations. Getters
// answer copies; the store makes and owns every item.

#include <string>
#include <vector>

#include "depends/component/data/TransformInfo.h"

class StorageDataItem final {
public:
    // The save id: decimal wall-clock milliseconds of the save, shared by the nails of one hand.
    virtual std::string getDataID() { return m_sDataID; }
    virtual void setDataID(std::string id) { m_sDataID = id; }
    virtual std::string getCanvasPath() { return m_sCanvasPath; }
    virtual void setCanvasPath(std::string path) { m_sCanvasPath = path; }
    virtual std::string getThumbnailPath() { return m_sThumbnailPath; }
    virtual void setThumbnailPath(std::string path) { m_sThumbnailPath = path; }
    // 0 for one nail; 1 to 5 for the nails of a hand, in the order they were saved.
    virtual int getFingerIndex() { return m_iFingerIndex; }
    virtual void setFingerIndex(int index) { m_iFingerIndex = index; }
    virtual int getFingerShapeIndex() { return m_iFingerShapeIndex; }
    virtual void setFingerShapeIndex(int index) { m_iFingerShapeIndex = index; }
    virtual std::vector<TransformInfo> getStickers() { return m_vStickers; }
    virtual void setStickers(std::vector<TransformInfo> stickers) { m_vStickers = stickers; }
    virtual std::vector<TransformInfo> getDecorates() { return m_vDecorates; }
    virtual void setDecorates(std::vector<TransformInfo> decorates) { m_vDecorates = decorates; }

private:
    std::string m_sDataID;
    std::string m_sCanvasPath;
    std::string m_sThumbnailPath;
    int m_iFingerIndex = 0;
    int m_iFingerShapeIndex = 0;
    std::vector<TransformInfo> m_vStickers;
    std::vector<TransformInfo> m_vDecorates;
};
