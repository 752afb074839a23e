#pragma once
// The photo album's photos from "content/Nail/NailPhoto/NailPhotoConfig.csv": each a picture of hands,
// its nail placement table, the number of nails on it, and whether it is free or opened by rewarded
// videos, whose count per photo is kept in the settings store.

#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/utils/CSVData.h"
#include "LumoFramework/ZembraLibrary/utils/SingleTon.h"

// One row of the photo table.
class NailPhotoDataItem : public CSVData {
public:
    NailPhotoDataItem(CSVParse* table, int row);
    ~NailPhotoDataItem() override;

    // The id in decimal.
    std::string getKey() override;

    // Reads the row's six columns; nothing without a table. Numbers are read as atoi reads them.
    virtual void parseDatas(CSVParse* table, int row);
    virtual int getID();
    virtual void setID(int id);
    // The number of the photo's placement table.
    virtual int getStyletype();
    virtual void setStyletype(int styletype);
    virtual std::string getBgPath();
    virtual void setBgPath(std::string path);
    virtual bool getIsFree();
    virtual void setIsFree(bool free);
    virtual int getRewardCount();
    virtual void setRewardCount(int count);
    virtual int getNailCount();
    virtual void setNailCount(int count);

    // The first numeric column whose cell holds something other than a whole number, or "" when
    // every one is a number or empty.
    const std::string& getBadNumberColumn() const { return m_sBadNumberColumn; }

private:
    int m_iID = 0;
    int m_iStyletype = 0;
    std::string m_sBgPath;
    bool m_bIsFree = false;
    int m_iRewardCount = 0;
    int m_iNailCount = 0;
    std::string m_sBadNumberColumn;
};

class NailPhotoDataManager : public SingleTon<NailPhotoDataManager> {
public:
    static constexpr const char* kPhotoTable = "content/Nail/NailPhoto/NailPhotoConfig.csv";
    // Followed by a photo id: the rewarded videos watched for that photo.
    static constexpr const char* kWatchedKeyPrefix = "ItemWatchedPrifix_";

    // The items live as long as the process and go with it.
    ~NailPhotoDataManager() override;

    // Every photo, in table order.
    std::vector<NailPhotoDataItem*> getAllData();
    // The photo of the id (the last one when the id repeats), or null.
    NailPhotoDataItem* getNailPhotoDataItem(int id);
    // Free, or as many videos watched as it needs.
    bool isItemUnlocked(NailPhotoDataItem* item);
    int getWatchVideoCount(NailPhotoDataItem* item);
    int getWatchVideoCount(int id);
    // One more video for the id, flushed; counting goes on past the photo's need.
    void increaseWatchCountByID(int id);

private:
    friend class SingleTon<NailPhotoDataManager>;
    NailPhotoDataManager();

    std::vector<NailPhotoDataItem*> m_vItems;
};
