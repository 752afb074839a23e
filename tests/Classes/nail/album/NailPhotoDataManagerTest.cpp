// The photo table: its rows and their numbers, the open test by watched videos, and the counters kept
// in the settings store across a restart.
#include "nail/NailPhotoDataManager.h"

#include <gtest/gtest.h>

#include "Classes/nail/album/AlbumTestStage.h"
#include "engine/files/SettingsStore.h"

namespace {

// Checks the photo table against the ten rows written by the album stage. The manager is a
// singleton that loads its table once, so the fixture asks for it after the base SetUp has set the
// search paths. Watch counters live in the settings store under a key per photo id, which lets a
// test write or reload the store and then ask the manager.
class PhotoTable : public album_test::AlbumTest {
protected:
    void SetUp() override
    {
        AlbumTest::SetUp();
        // Built on first use, once the test's tables are searched.
        photos = NailPhotoDataManager::getInstance();
    }
    NailPhotoDataManager* photos = nullptr;
};

TEST_F(PhotoTable, RowsAreReadInTableOrderWithTheirColumns)
{
    // Ten rows, the faulty ones included: leaving those out is the album's work, not the table's.
    std::vector<NailPhotoDataItem*> all = photos->getAllData();
    ASSERT_EQ(all.size(), 10u);
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->getID(), static_cast<int>(i) + 1);
    NailPhotoDataItem* four = photos->getNailPhotoDataItem(4);
    ASSERT_EQ(four, all[3]);
    EXPECT_EQ(four->getKey(), "4");
    EXPECT_EQ(four->getStyletype(), 2);
    EXPECT_EQ(four->getBgPath(), "content/Nail/NailPhoto/photo_4.png");
    EXPECT_FALSE(four->getIsFree());
    EXPECT_EQ(four->getRewardCount(), 3);
    EXPECT_EQ(four->getNailCount(), 10);
    EXPECT_EQ(four->getBadNumberColumn(), "");
    EXPECT_EQ(photos->getNailPhotoDataItem(11), nullptr);
    // atoi's reading stays; the album leaves such a row out.
    EXPECT_EQ(photos->getNailPhotoDataItem(6)->getNailCount(), 0);
    EXPECT_EQ(photos->getNailPhotoDataItem(6)->getBadNumberColumn(), "nailcount");
}

TEST_F(PhotoTable, APhotoOpensWhenFreeOrWhenItsVideosAreWatched)
{
    struct Case {
        int id;
        int watched;
        bool open;
    };
    const Case cases[] = {{1, 0, true}, {3, 0, false}, {3, 1, true}, {4, 0, false}, {4, 2, false},
                          {4, 3, true}, {4, 5, true},  {9, 0, true}, {10, 0, true}};
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    for (const Case& c : cases) {
        // Overwrites the counter, so the cases don't add up. Photo 4 needs 3 videos: 2 leave it
        // shut, 3 or 5 open it. Photo 9 needs 0 and is open at once.
        store->setIntegerForKey("ItemWatchedPrifix_" + std::to_string(c.id), c.watched);
        EXPECT_EQ(photos->isItemUnlocked(photos->getNailPhotoDataItem(c.id)), c.open)
            << "photo " << c.id << " after " << c.watched << " videos";
    }
    EXPECT_FALSE(photos->isItemUnlocked(nullptr));
}

TEST_F(PhotoTable, WatchedVideosAreCountedPerIdAndSurviveARestart)
{
    photos->increaseWatchCountByID(4);
    photos->increaseWatchCountByID(4);
    photos->increaseWatchCountByID(77);
    // Reads the settings back from what was saved, so counts held in memory alone would be lost
    // here.
    engine::SettingsStore::getInstance()->reload();
    EXPECT_EQ(photos->getWatchVideoCount(4), 2);
    EXPECT_EQ(photos->getWatchVideoCount(photos->getNailPhotoDataItem(4)), 2);
    EXPECT_EQ(photos->getWatchVideoCount(3), 0);
    EXPECT_EQ(photos->getWatchVideoCount(77), 1) << "an id without a row counts all the same";
}

} // namespace
