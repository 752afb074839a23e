/*
 * Builds one album card from a layout, places the nail pictures on its photo by a CSV table, and
 * answers the card's buttons. init has a fixed order: the panel comes first, because the
 * listeners, the look and the nails are all found inside it. Choosing moves the card out of its
 * parent into a dim layer on the running scene, and closing puts it back; m_pRememberedParent is
 * set from the first step to the end of the second and so marks that state. Saving and sharing use
 * one picture, rendered at the first need and kept. The photo's data is looked up by id each time,
 * so updateUI shows the current video count.
 */
#include "nail/NailPhotoItem.h"

#include <cstdio>
#include <cstdlib>

#include "Component/helper/LmHelper.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/share/RVSocialNetwork.h"
#include "LumoFramework/ZembraLibrary/systemfunction/RVSystemFunction.h"
#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "depends/component/data/GameData.h"
#include "depends/component/data/RoleManager.h"
#include "editor/layout/LayoutReader.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "nail/NailPhotoDataManager.h"
#include "rewards/UQCManager.h"

namespace {

using TouchType = engine::ui::Widget::TouchEventType;

// A placement cell that is a number all through ("", "abc" and "3x" are not).
bool readNumber(const char* text, float* value)
{
    char* end = nullptr;
    *value = std::strtof(text, &end);
    // strtof leaves the end at the start when it could read nothing, as with an empty cell or
    // "abc".
    if (end == text) return false;
    while (*end == ' ') ++end;
    // Only spaces may follow the number: "3.5 " ends at the terminator and passes, while "3x"
    // stops at the x and fails.
    return *end == '\0';
}

} // namespace

NailPhotoItem::NailPhotoItem() = default;

NailPhotoItem::~NailPhotoItem()
{
    // newImage gave the card a reference of its own, which is returned here.
    if (m_pCardPicture) m_pCardPicture->release();
    // Still set only when the card goes while chosen or on its way back; the closing step clears
    // the member before it releases the parent, so the reference is not returned twice.
    if (m_pRememberedParent) m_pRememberedParent->release();
}

NailPhotoItem* NailPhotoItem::create(const std::vector<std::string>& nailImages, int photoId)
{
    return engine::create(new NailPhotoItem(), nailImages, photoId);
}

bool NailPhotoItem::init(const std::vector<std::string>& nailImages, int photoId)
{
    if (!Node::init()) return false;
    m_iPhotoId = photoId;
    m_vNailImages = nailImages;
    createBaseNode();
    setClickForBtns(m_pCardPanel, [this](engine::Ref* sender, TouchType type) { onButtonClick(sender, type); });
    updateUI();
    createNails();
    return true;
}

// Takes the "photos" panel out of the loaded layout tree and makes it the card's only content,
// with the node as large as the panel.
void NailPhotoItem::createBaseNode()
{
    engine::Node* tree = engine::editor::LayoutReader::createNode(kLayoutFile);
    m_pCardPanel = LmHelper::findViewByName<engine::ui::Layout>(tree, "photos");
    if (!m_pCardPanel) {
        engine::log("NailPhotoItem: no card \"photos\" in %s", kLayoutFile);
        return;
    }
    m_pCardTimeline = engine::editor::LayoutReader::createTimeline(kLayoutFile);
    if (m_pCardTimeline) m_pCardPanel->runAction(m_pCardTimeline);
    // Leaving the tree drops the tree's reference, so this one keeps the panel alive until
    // addChild takes its own.
    m_pCardPanel->retain();
    m_pCardPanel->removeFromParentAndCleanup(false);
    const engine::Size size = m_pCardPanel->getContentSize();
    setContentSize(size);
    m_pCardPanel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // With the anchor in the middle, a panel of 200 by 300 goes to (100, 150) and covers the node
    // exactly.
    m_pCardPanel->setPosition(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
    addChild(m_pCardPanel);
    m_pCardPanel->release();
}

engine::Node* NailPhotoItem::getIcon() const
{
    return LmHelper::findViewByName<engine::Sprite>(m_pCardPanel, "icon");
}

// Null when the table has no photo of this id, so callers check before use.
NailPhotoDataItem* NailPhotoItem::photoData() const
{
    return NailPhotoDataManager::getInstance()->getNailPhotoDataItem(m_iPhotoId);
}

void NailPhotoItem::setButtonVisible(const std::string& name, bool visible)
{
    if (engine::Node* node = LmHelper::findViewByName<engine::Node>(m_pCardPanel, name)) node->setVisible(visible);
}

// Sets the buttons to one starting look and then changes what differs, so the result does not
// depend on what was shown before. An id without a photo leaves the card as the layout made it.
void NailPhotoItem::updateUI()
{
    NailPhotoDataManager* photos = NailPhotoDataManager::getInstance();
    NailPhotoDataItem* photo = photoData();
    if (!photo) return;
    auto* icon = LmHelper::findViewByName<engine::Sprite>(m_pCardPanel, "icon");
    if (icon) icon->setTexture(photo->getBgPath());
    setButtonVisible("btn_close", false);
    setButtonVisible("btn_choose", true);
    setButtonVisible("currency", true);
    if (photos->isItemUnlocked(photo)) {
        RVAdsManager* ads = RVAdsManager::getInstance();
        // An open photo keeps "currency" visible only when ad tips are wanted, a rewarded video is
        // ready and the "incentive_ad" switch is on; if one of these fails it is hidden.
        const bool offer = ads->needShowAdsTips() && ads->isRewardAvailable() &&
                           UQCManager::getInstance()->getSwitchState("incentive_ad");
        setButtonVisible("currency", offer);
        return;
    }
    setButtonVisible("btn_choose", false);
    const int watched = photos->getWatchVideoCount(photo);
    const int needed = photo->getRewardCount();
    if (auto* text = LmHelper::findViewByName<engine::ui::Text>(m_pCardPanel, "Text_1"))
        text->setString(std::to_string(watched));
    if (auto* text = LmHelper::findViewByName<engine::ui::Text>(m_pCardPanel, "Text_2"))
        text->setString(std::to_string(needed));
    // The division is done in double, as whole numbers would give 0 until the last video: 1 of 3
    // watched gives about 33.3 percent.
    if (auto* bar = LmHelper::findViewByName<engine::ui::LoadingBar>(m_pCardPanel, "LoadingBar"))
        bar->setPercent(static_cast<float>(static_cast<double>(watched) / needed * 100.0));
}

bool NailPhotoItem::readNailTransforms(int styletype, std::vector<NailTransform>* transforms)
{
    transforms->clear();
    char path[128];
    std::snprintf(path, sizeof(path), kPlacementTable, styletype);
    CSVParse* table = CSVParse::create(path, false);
    if (!table) {
        engine::log("NailPhotoItem: no placement table %s, the photo has no nails", path);
        return true;
    }
    const char* const columns[] = {"positionx", "positiony", "scale", "rotation"};
    // Data starts at row 1; row 0 holds the column names that getDatas looks up.
    for (unsigned row = 1; row < table->getRows(); ++row) {
        NailTransform transform;
        transform.nailIndex = std::atoi(table->getDatas(row, "nailIndex"));
        // These pointers stand in the same order as the column names above, so index i joins a
        // cell to its field; a change to one list needs the same change in the other.
        float* values[] = {&transform.x, &transform.y, &transform.scale, &transform.rotation};
        for (int i = 0; i < 4; ++i) {
            if (!readNumber(table->getDatas(row, columns[i]), values[i])) {
                engine::log("NailPhotoItem: %s row %u: \"%s\" is no number", path, row, columns[i]);
                // Rows read before the bad one are dropped too, so a caller never places nails
                // from half a table.
                transforms->clear();
                return false;
            }
        }
        transforms->push_back(transform);
    }
    return true;
}

// Adds the nails as children of the photo, so their places are in the photo's own coordinates and
// they move and scale with it.
void NailPhotoItem::createNails()
{
    NailPhotoDataItem* photo = photoData();
    engine::Node* icon = getIcon();
    if (!photo || !icon) return;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const int count = photo->getNailCount();
    // Up to five nails each have a picture of their own; above that the photo shows two hands'
    // worth and the second half repeats the first. With 10 nails there are 5 kinds, so nail 7
    // takes picture 7 % 5 = 2. A count of 0 never enters the loop, so nothing is divided by 0.
    const int kinds = count <= 5 ? count : count / 2;
    std::vector<NailTransform> transforms;
    // The result is not needed: a bad or absent table leaves no rows, and the loop then logs and
    // skips each nail.
    readNailTransforms(photo->getStyletype(), &transforms);
    for (int j = 0; j < count; ++j) {
        // Fewer places than nails, or fewer rendered nails than kinds: those nails have nowhere to go.
        const size_t image = static_cast<size_t>(j % kinds);
        if (static_cast<size_t>(j) >= transforms.size() || image >= m_vNailImages.size()) {
            engine::log("NailPhotoItem: photo %d has no place or picture for nail %d", m_iPhotoId, j);
            continue;
        }
        const std::string path = files->getWritablePathOfName(m_vNailImages[image]);
        engine::Sprite* nail = path.empty() ? nullptr : engine::Sprite::create(path);
        if (!nail) continue;
        const NailTransform& transform = transforms[static_cast<size_t>(j)];
        nail->setPosition(engine::Vec2(transform.x, transform.y));
        nail->setScale(transform.scale);
        nail->setRotation(transform.rotation);
        icon->addChild(nail);
    }
}

// Goes on below a button as well, so buttons nested in other buttons also get the callback.
void NailPhotoItem::setClickForBtns(engine::Node* node, const engine::ui::Widget::TouchCallback& callback)
{
    if (!node) return;
    if (auto* button = dynamic_cast<engine::ui::Button*>(node)) button->addTouchEventListener(callback);
    for (engine::Node* child : node->getChildren()) setClickForBtns(child, callback);
}

// Renders the photo with its nails once and keeps the image; later saves and shares get that same
// image. Null without a photo or when the capture fails, and the next call then tries again.
engine::Image* NailPhotoItem::cardPicture()
{
    if (m_pCardPicture) return m_pCardPicture;
    engine::Node* icon = getIcon();
    if (!icon) return nullptr;
    const float scale = icon->getScale();
    // The layout's scale would otherwise change the size of the picture. It is put back right
    // after the capture, even when that gave nothing.
    icon->setScale(1.0f);
    engine::RenderTexture* texture = LmHelper::captureNodeImage(icon, engine::Vec2::ZERO);
    icon->setScale(scale);
    m_pCardPicture = texture ? texture->newImage() : nullptr;
    return m_pCardPicture;
}

void NailPhotoItem::storeUserNailPreview()
{
    if (engine::Image* picture = cardPicture()) RoleManager::getInstance()->addNailPicture(picture);
}

void NailPhotoItem::onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (type != TouchType::ENDED) return;
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button) return;
    const std::string name = button->getName();
    if (name == "btn_save") {
        engine::Image* picture = cardPicture();
        if (!picture) {
            engine::log("NailPhotoItem: no card picture to save");
            return;
        }
        storeUserNailPreview();
        // A second tap cannot start another save while this one is unanswered.
        button->setTouchEnabled(false);
        // The answer may come later: the button and the card wait for it.
        button->retain();
        // The callback uses only the button, whose extra reference it returns, and nothing of the
        // card, so the card may be gone by the time the answer comes.
        RVSystemFunction().saveToAlbum(
            picture,
            [button](bool saved) {
                button->setTouchEnabled(true);
                button->release();
                if (saved) RVSystemFunction().popAlertDialog(kSavedAlert, "");
            },
            kAlbumFolder);
    } else if (name == "btn_share") {
        engine::Image* picture = cardPicture();
        if (!picture) {
            engine::log("NailPhotoItem: no card picture to share");
            return;
        }
        storeUserNailPreview();
        RVSocialNetwork::getInstance()->shareWithImage(picture);
        RVAudioUtil::getInstance()->playEffect(kShareSound, false);
    } else if (name == "Button") {
        // Leaves the photo id as text for the reward handler, NailPhotoLayer::showReward, which
        // turns it back into a number; it has to be set before the video starts.
        GameData::getInstance()->setRewardAdsName(std::to_string(m_iPhotoId));
        RVAdsManager::getInstance()->showRewardAds();
    } else if (name == "btn_choose") {
        chooseItem(button);
    } else if (name == "btn_close") {
        closeItem(button);
    }
}

// Lifts the card over a dimmed screen and grows it to the middle. The scale, place and parent are
// stored first, since closeItem needs them for the way back.
void NailPhotoItem::chooseItem(engine::ui::Widget* button)
{
    engine::Node* parent = getParent();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Chosen already, or still going back.
    if (!parent || !scene || m_pRememberedParent) return;
    button->setVisible(false);
    m_fRememberedScale = getScale();
    m_rememberedPosition = getPosition();
    parent->retain();
    m_pRememberedParent = parent;
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    if (!m_pDimLayer) {
        m_pDimLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), screen.width, screen.height);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Modal: nothing under the chosen card hears the finger.
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        m_pDimLayer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, m_pDimLayer);
    }
    // The card is about to hang under the dim layer on the scene, so its place in the old parent
    // is turned into a world position and it does not jump.
    setPosition(parent->convertToWorldSpace(m_rememberedPosition));
    // Held across the move: the old parent's reference goes before the dim layer takes one.
    retain();
    removeFromParentAndCleanup(false);
    m_pDimLayer->addChild(this);
    release();
    if (!m_pDimLayer->getParent()) scene->addChild(m_pDimLayer);
    setButtonVisible("btn_close", true);
    setButtonVisible("btn_save", true);
    setButtonVisible("btn_share", true);
    runAction(engine::Spawn::create(
        engine::ScaleTo::create(kChooseDuration, kChosenScale),
        engine::MoveTo::create(kChooseDuration, engine::Vec2(screen.width / 2.0f, screen.height / 2.0f))));
    // The layer was made with opacity 0, so the dimming fades in over the same half second as the
    // growing.
    m_pDimLayer->runAction(engine::FadeTo::create(kChooseDuration, kDimOpacity));
    if (m_pDelegate) m_pDelegate->onItemChoosed();
}

// Plays the way back and puts the card under its old parent only when the movement has ended. The
// close button is hidden at once, so a second tap cannot start the return again.
void NailPhotoItem::closeItem(engine::ui::Widget* button)
{
    if (!m_pDimLayer || !m_pRememberedParent) return;
    button->setVisible(false);
    setButtonVisible("btn_choose", true);
    setButtonVisible("btn_save", false);
    setButtonVisible("btn_share", false);
    // Worked out now and not when choosing, so the card flies to where its place is at this
    // moment, even if the parent has moved since.
    const engine::Vec2 back = m_pRememberedParent->convertToWorldSpace(m_rememberedPosition);
    runAction(
        engine::Sequence::create(engine::Spawn::create(engine::ScaleTo::create(kChooseDuration, m_fRememberedScale),
                                                       engine::MoveTo::create(kChooseDuration, back)),
                                 engine::CallFunc::create([this] {
                                     engine::Node* parent = m_pRememberedParent;
                                     // From here chooseItem accepts the card again; until now the
                                     // set member turned it away.
                                     m_pRememberedParent = nullptr;
                                     // Leaving the dim layer drops that layer's reference, and the
                                     // card must outlive the steps that follow.
                                     retain();
                                     removeFromParentAndCleanup(false);
                                     // The movement ended in world coordinates, and the parent
                                     // needs its own: under an unscaled parent at (0, 100), a
                                     // place of (50, 60) was reached as (50, 160) and becomes (50,
                                     // 60) again.
                                     setPosition(m_rememberedPosition);
                                     parent->addChild(this);
                                     // Returns the reference chooseItem took.
                                     parent->release();
                                     // The card has already left the layer, so only the layer
                                     // goes; the next choosing makes a new one.
                                     m_pDimLayer->removeFromParent();
                                     m_pDimLayer = nullptr;
                                     release();
                                     if (m_pDelegate) m_pDelegate->onItemClosed();
                                 }),
                                 nullptr));
    // Takes as long as the movement, so the layer is clear when it is removed.
    m_pDimLayer->runAction(engine::FadeTo::create(kChooseDuration, 0));
}
