/*
 * Shows the photo album: it renders the given nails to picture files, builds a card for each
 * usable photo row in a strip, and counts the videos watched for locked photos. init renders
 * before it builds the cards, because they load the written files. On entering the stage the layer
 * takes the place of the ads delegates and on leaving it puts them back. Its files are deleted on
 * leaving too, or in the destructor if it never entered. The cards report being chosen and closed,
 * which locks and unlocks the strip and the close button.
 */
#include "nail/NailPhotoLayer.h"

#include <algorithm>
#include <cstdlib>

#include "Component/helper/LmHelper.h"
#include "Component/ui/PopupRegistry.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/LumoExpanded/CircleScrollView.h"
#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "depends/component/data/GameData.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/MoveTo.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "nail/NailHand.h"
#include "nail/NailItem.h"
#include "nail/NailPhotoDataManager.h"

namespace {

using TouchType = engine::ui::Widget::TouchEventType;

// The hand of whatever nail salon is on stage, else none: the album then shows its bare photos.
std::vector<NailItem*> handOnStage(engine::Node* node)
{
    if (!node) return {};
    // A hand ends the search on its branch, even with no fingers; the caller then goes on to the
    // next sibling. The first hand found with fingers wins.
    if (auto* hand = dynamic_cast<NailHand*>(node)) return hand->allFingers();
    for (engine::Node* child : node->getChildren()) {
        std::vector<NailItem*> nails = handOnStage(child);
        if (!nails.empty()) return nails;
    }
    return {};
}

// Runs during static initialization, so the popup can be opened by name without other code calling
// this file first. The opener reports whether a layer was really shown.
const bool g_registered = PopupRegistry::add("NailPhotoLayer", [](engine::Node* parent) {
    engine::Node* target = parent ? parent : engine::Director::getInstance()->getRunningScene();
    return NailPhotoLayer::show(handOnStage(target), target) != nullptr;
});

} // namespace

namespace {

bool isRenderedNail(const std::string& name)
{
    // The album's own names: the milliseconds, then the suffix.
    const std::string suffix = NailPhotoLayer::kNailImageSuffix;
    // The length test comes first: it demands at least one digit and keeps the subtraction in
    // compare from going below zero.
    return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
           std::all_of(name.begin(), name.end() - static_cast<long>(suffix.size()), ::isdigit);
}

} // namespace

// Goes by the file name alone and cannot tell an open album's pictures from leftovers, so it
// belongs before an album is shown. Returns how many files were really removed.
int NailPhotoLayer::removeRenderedNailsOfEarlierRuns()
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->removeStaleTemporaries(isRenderedNail);
    int removed = 0;
    for (const std::string& path : files->listFiles(files->getWritablePath())) {
        const std::string name = path.substr(path.find_last_of('/') + 1);
        if (isRenderedNail(name) && files->removeFile(path)) ++removed;
    }
    if (removed > 0) engine::log("NailPhotoLayer: removed %d nail pictures of an album that never closed", removed);
    return removed;
}

NailPhotoLayer::NailPhotoLayer() = default;

NailPhotoLayer::~NailPhotoLayer()
{
    // An album that never came on stage still owns its files.
    removeRenderedNails();
}

// Null when there is neither a parent nor a running scene, or when the layer could not be made. An
// empty list of nails is allowed and gives cards without nails.
NailPhotoLayer* NailPhotoLayer::show(std::vector<NailItem*> nails, engine::Node* parent)
{
    if (!parent) parent = engine::Director::getInstance()->getRunningScene();
    if (!parent) return nullptr;
    NailPhotoLayer* layer = createWithType(nails);
    if (layer) parent->addChild(layer);
    return layer;
}

NailPhotoLayer* NailPhotoLayer::createWithType(const std::vector<NailItem*>& nails)
{
    return engine::create(new NailPhotoLayer(), nails);
}

bool NailPhotoLayer::init(const std::vector<NailItem*>& nails)
{
    if (!initWithCSBFile(kLayoutFile)) return false;
    // Without its layout the album could not be closed.
    if (!m_pRootNode) {
        engine::log("NailPhotoLayer: no layout %s", kLayoutFile);
        return false;
    }
    m_vNails = nails;
    m_pStrip = CircleScrollView::create(engine::Size(lumoFramework::SCREEN_SIZE.width, kStripHeight));
    if (!m_pStrip) return false;
    m_pStrip->setPosition(lumoFramework::LFVec2(0.0f, kStripHiddenY, false, false));
    addToUILayer(m_pStrip, 100);
    // The cards take the list of written files when they are made, so rendering has to come first.
    renderNails();
    createPhotoItems();
    if (auto* caption = findViewByName<engine::ui::Text>(m_pRootNode, "introduce_0_0")) {
        // The text first: looking it up hands the language's font to the game data.
        const std::string text = lumoFramework::Localization::getInstance()->getString(kCaptionId);
        caption->setFontName(GameData::getInstance()->getLanguageFont());
        caption->setString(text);
        if (engine::SettingsStore::getInstance()->getStringForKey("languageCode") == "zh") caption->setFontSize(30);
    }
    return true;
}

// Writes each nail to a file of its own and lists the names in nail order. A nail that fails is
// logged and left out, and the rest go on.
void NailPhotoLayer::renderNails()
{
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    // Read once for the whole album; the loop below steps past names already listed. Starting at
    // 5000, three nails get 5000, 5001 and 5002 before the suffix.
    int64_t millis = LmHelper::currentTimeMillis();
    for (NailItem* nail : m_vNails) {
        engine::RenderTexture* texture = nail ? nail->renderNail() : nullptr;
        engine::Image* image = texture ? texture->newImage() : nullptr;
        if (!image) {
            engine::log("NailPhotoLayer: a nail could not be rendered");
            continue;
        }
        // Nails of one album rendered in the same millisecond still get files of their own.
        std::string name = std::to_string(millis) + kNailImageSuffix;
        while (std::find(m_vRenderedFiles.begin(), m_vRenderedFiles.end(), name) != m_vRenderedFiles.end())
            name = std::to_string(++millis) + kNailImageSuffix;
        // A name is listed only once its file is written, so neither the cards nor the later
        // removal get a name that failed.
        if (image->saveToFile(folder + name, false))
            m_vRenderedFiles.push_back(name);
        else
            engine::log("NailPhotoLayer: the nail picture %s was not written", name.c_str());
        image->release();
    }
}

void NailPhotoLayer::createPhotoItems()
{
    std::vector<NailTransform> transforms;
    for (NailPhotoDataItem* photo : NailPhotoDataManager::getInstance()->getAllData()) {
        if (!photo->getBadNumberColumn().empty()) {
            engine::log("NailPhotoLayer: photo row %s: \"%s\" is no number, left out", photo->getKey().c_str(),
                        photo->getBadNumberColumn().c_str());
            continue;
        }
        // Read here only to check the table; the card reads it again for itself. A table that does
        // not open still passes, and its photo appears without nails.
        if (!NailPhotoItem::readNailTransforms(photo->getStyletype(), &transforms)) {
            engine::log("NailPhotoLayer: photo %d has a bad placement table, left out", photo->getID());
            continue;
        }
        NailPhotoItem* card = NailPhotoItem::create(m_vRenderedFiles, photo->getID());
        if (!card) continue;
        card->setDelegate(this);
        card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Counts the cards made and not the table rows, so a photo left out leaves no gap. The
        // third card has i = 2 and its middle at 2.5 spacings.
        const float i = static_cast<float>(m_vCards.size());
        card->setPosition(engine::Vec2(kCardSpacing * i + kCardSpacing / 2.0f, kStripHeight / 2.0f));
        m_pStrip->addChild(card);
        m_vCards.push_back(card);
    }
    // One spacing for each card, which leaves half a spacing after the middle of the last one.
    m_pStrip->setInnerContainerSize(engine::Size(kCardSpacing * static_cast<float>(m_vCards.size()), kStripHeight));
}

void NailPhotoLayer::onEnter()
{
    StudioLayer::onEnter();
    RVAdsManager* ads = RVAdsManager::getInstance();
    // The list has to be copied before it is cleared, or onExit would have nothing to put back.
    m_vSavedAdsDelegates = ads->getStoredDelegates();
    ads->clearDelegates();
    ads->addDelegate(this);
    if (m_pActionTimeLine) m_pActionTimeLine->play("in", false);
    m_pStrip->runAction(engine::MoveTo::create(kStripDuration, engine::Vec2(m_pStrip->getPositionX(), kStripShownY)));
}

void NailPhotoLayer::onExit()
{
    RVAdsManager* ads = RVAdsManager::getInstance();
    ads->clearDelegates();
    ads->addDelegates(m_vSavedAdsDelegates);
    // The cards loaded their pictures while they were built, so the files have done their work by
    // now.
    removeRenderedNails();
    StudioLayer::onExit();
}

void NailPhotoLayer::removeRenderedNails()
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const std::string& name : m_vRenderedFiles) {
        const std::string path = files->getWritablePathOfName(name);
        if (!path.empty()) files->removeFile(path);
    }
    // With the list empty, the destructor's call after onExit finds nothing left to delete.
    m_vRenderedFiles.clear();
}

void NailPhotoLayer::onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (type != TouchType::ENDED) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget || widget->getName() != "btn_close") return;
    RVAdsManager::getInstance()->showFullAds("main");
    dismiss();
}

// Slides the strip down while the layout plays "out"; both start together.
void NailPhotoLayer::dismiss()
{
    m_pStrip->runAction(engine::MoveTo::create(kStripDuration, engine::Vec2(m_pStrip->getPositionX(), kStripHiddenY)));
    removeAfterAnimation("out");
}

// Empties the strip and forgets its cards. A video rewarded after this is still counted, but no
// card is updated.
void NailPhotoLayer::refresh()
{
    // The cards go with the strip's children: none may be refreshed afterwards.
    m_pStrip->removeAllChildren();
    m_vCards.clear();
}

void NailPhotoLayer::onAdsClicked(int type)
{
    // A click on an interstitial earns the same as a rewarded video watched to its end; clicks on
    // other ad types earn nothing.
    if (type == ADS_TYPE_INTERSTITIAL) showReward();
}

void NailPhotoLayer::onAdsLoaded(int) {}

void NailPhotoLayer::onAdsRewarded(int, std::string, int, bool skipped)
{
    if (!skipped) showReward();
}

// Counts one video for the photo whose id the card left in the game data, then clears that text.
// The count goes up before the cards update, so a photo that just reached its need is shown open
// at once.
void NailPhotoLayer::showReward()
{
    GameData* data = GameData::getInstance();
    NailPhotoDataManager::getInstance()->increaseWatchCountByID(std::atoi(data->getRewardAdsName().c_str()));
    data->setRewardAdsName("");
    for (NailPhotoItem* card : m_vCards) card->updateUI();
}

// Keeps the album from being closed or scrolled while a card is away from the strip. The card
// calls this as it starts to grow and calls onItemClosed only when it is back, so the lock covers
// both movements.
void NailPhotoLayer::onItemChoosed()
{
    if (auto* close = findViewByName<engine::ui::Widget>(m_pRootNode, "btn_close")) close->setTouchEnabled(false);
    m_pStrip->setTouchEnabled(false);
}

// Undoes exactly what onItemChoosed switched off; a control added to one has to be added to the
// other.
void NailPhotoLayer::onItemClosed()
{
    if (auto* close = findViewByName<engine::ui::Widget>(m_pRootNode, "btn_close")) close->setTouchEnabled(true);
    m_pStrip->setTouchEnabled(true);
}
