#pragma once
// The popup with the photo the studio button bar has just taken: the picture fitted into the layout's
// frame, a save button (the device's album), a share button (the Java share wrapper) and a close button.
// A share result closes the popup; for 30 s after one, shares still go out but their results are let be.

#include "Component/ui/PopLayerBase.h"

namespace engine {
class Image;
class Scene;
class Sprite;
} // namespace engine

class PhotoPreviewLayer : public PopLayerBase {
public:
    static constexpr const char* kLayoutFile = "photos.csb";
    static constexpr int kZOrder = 600;
    // The album folder the photos are saved in.
    static constexpr const char* kAlbumFolder = "default";

    // The popup of the image in parent at z 600. It owns the image from here on, also when it cannot be
    // made.
    static PhotoPreviewLayer* showPhotoPreviewLayer(engine::Node* parent, engine::Image* image);
    static PhotoPreviewLayer* create(engine::Image* image);

    // Takes the image, loads the layout and fits the picture into "Panel_1".
    virtual bool init(engine::Image* image);
    using StudioLayer::init;

    // "out", then the popup goes (and the screen lock of the close button with it).
    void closePreviewLayer();
    // The share result, on a Java thread: its work is posted to the GL thread.
    void onSocialNeworkResult(int result);
    // The GL-thread half: closes, stops hearing share results, counts the share.
    void showSocialNeworkResultUI();

    engine::Image* getImage() const { return m_pImage; }
    // The picture in the frame, or null without a picture or frame.
    engine::Sprite* getPhotoSprite() const { return m_pPhotoSprite; }

    void onEnter() override;
    void onExit() override;
    void onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

protected:
    PhotoPreviewLayer();
    ~PhotoPreviewLayer() override;

private:
    // Posts the GL-thread half for the popup, which by then may have gone (then only the flag changes).
    static void postShareResult(PhotoPreviewLayer* popup);
    // Unlocks what the close button locked and removes the popup; once.
    void finishClose();
    void unlockLockedScene();
    void saveToAlbum(engine::ui::Widget* saveButton);

    engine::Image* m_pImage = nullptr;
    engine::Sprite* m_pPhotoSprite = nullptr;
    // The scene the close button locked (retained until the popup goes).
    engine::Scene* m_pLockedScene = nullptr;
    bool m_bClosed = false;
};
