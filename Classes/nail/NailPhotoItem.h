#pragma once
// One card of the nail photo album: a photo of hands from the photo table with the player's rendered
// nails placed on it by the photo's placement table. A locked photo shows its watched and needed
// rewarded videos and offers another; an open one can be chosen, grows to the middle of the screen over
// a dimmed background, and can be saved to the device's album or shared from there.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace engine {
class Image;
class LayerColor;
namespace editor {
class Timeline;
}
namespace ui {
class Layout;
}
} // namespace engine

class NailPhotoDataItem;

// Hears a card being chosen and closed again.
class NailPhotoItemDelegate {
public:
    virtual void onItemChoosed() = 0;
    virtual void onItemClosed() = 0;

protected:
    ~NailPhotoItemDelegate() = default;
};

// Where one nail sits on a photo: a row of the placement table (points of the photo, degrees).
struct NailTransform {
    // Read and not used: rows apply to the nails in row order.
    int nailIndex = 0;
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
    float rotation = 0.0f;
};

class NailPhotoItem : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "nail_photo_item.csb";
    // "%d" is the photo's styletype.
    static constexpr const char* kPlacementTable = "content/Nail/NailPhoto/PhotoNail_transfomrInfo_%d.csv";
    static constexpr const char* kAlbumFolder = "default";
    static constexpr const char* kSavedAlert = "Save Successfully!";
    static constexpr const char* kShareSound = "sound/ui/bt_common.mp3";
    static constexpr float kChosenScale = 1.3f;
    // Seconds of growing to the middle and of going back.
    static constexpr float kChooseDuration = 0.5f;
    static constexpr int kDimOpacity = 127;

    // nailImages: the rendered nails' file names in the writable folder, in finger order.
    static NailPhotoItem* create(const std::vector<std::string>& nailImages, int photoId);
    using engine::Node::init;
    bool init(const std::vector<std::string>& nailImages, int photoId);
    ~NailPhotoItem() override;

    void setDelegate(NailPhotoItemDelegate* delegate) { m_pDelegate = delegate; }
    // The open or locked look of the photo, from the table and the watched videos.
    void updateUI();
    // The nails on the photo, by its placement table.
    void createNails();
    // Every button of the card, by name, on a completed tap.
    void onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The card picture into the current girl's nail pictures.
    void storeUserNailPreview();
    // The callback becomes the touch listener of every button in the tree, node first; null: nothing.
    void setClickForBtns(engine::Node* node, const engine::ui::Widget::TouchCallback& callback);
    void createBaseNode();

    // The placement table of the styletype, a row per nail. A table that does not open gives no rows
    // (logged): the photo is shown without nails. False (logged) when a row holds something other than
    // numbers, and then the rows are left empty.
    static bool readNailTransforms(int styletype, std::vector<NailTransform>* transforms);

    int getPhotoId() const { return m_iPhotoId; }
    engine::ui::Layout* getCardPanel() const { return m_pCardPanel; }
    // The photo; the placed nails are its children.
    engine::Node* getIcon() const;
    // Made at the first save or share.
    engine::Image* getCardPicture() const { return m_pCardPicture; }
    engine::LayerColor* getDimLayer() const { return m_pDimLayer; }

protected:
    NailPhotoItem();

private:
    // The photo and its nails at scale 1, made once.
    engine::Image* cardPicture();
    void chooseItem(engine::ui::Widget* button);
    void closeItem(engine::ui::Widget* button);
    void setButtonVisible(const std::string& name, bool visible);
    NailPhotoDataItem* photoData() const;

    std::vector<std::string> m_vNailImages;
    int m_iPhotoId = 0;
    engine::ui::Layout* m_pCardPanel = nullptr;
    engine::editor::Timeline* m_pCardTimeline = nullptr;
    engine::Image* m_pCardPicture = nullptr;
    float m_fRememberedScale = 1.0f;
    engine::Vec2 m_rememberedPosition;
    // Retained while the card is chosen, so it can go back even if the strip was let go meanwhile.
    engine::Node* m_pRememberedParent = nullptr;
    engine::LayerColor* m_pDimLayer = nullptr;
    NailPhotoItemDelegate* m_pDelegate = nullptr;
};
