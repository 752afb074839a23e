#pragma once
// The row of buttons on top of every studio: the buttons that mean the same everywhere are handled here,
// then every click goes to the studio's delegate and the whole screen is locked for 0.5 s, so a double
// tap starts neither two scene changes nor two photos. With the preview flag on, the bar also owns the
// studio's photo mode: "btn_done" swaps the buttons into their preview names and raises a camera button
// that flashes the screen, renders the capture layers with the logo and opens the photo preview.

#include <functional>
#include <string>
#include <vector>

#include "Component/ui/StudioLayer.h"

namespace engine {
class Scene;
class Sprite;
namespace ui {
class Button;
}
} // namespace engine

class UIButtonLayer : public StudioLayer {
public:
    using ClickDelegate = std::function<void(engine::Ref*, engine::ui::Widget::TouchEventType)>;
    using PreviewActionCallBack = std::function<void(bool)>;

    static constexpr const char* kClickSound = "sounds/ui/bt_common.mp3";
    static constexpr const char* kPopSound = "sounds/ui/bt_pop.mp3";
    static constexpr const char* kCameraSound = "sounds/ui/bt_camera.mp3";
    static constexpr const char* kFolderSound = "sounds/ui/bt_folder.mp3";
    static constexpr const char* kCameraPicture = "assets_ld/public/photos/btn_photos.png";
    static constexpr const char* kBackPicture = "assets_ld/public/button/btn_back.png";
    static constexpr const char* kNextPicture = "assets_ld/public/button/btn_next.png";
    static constexpr const char* kMapPicture = "assets_ld/public/button/btn_map.png";
    static constexpr const char* kDonePicture = "assets_ld/public/button/btn_done.png";
    static constexpr const char* kFinishParticle = "particle/finish_2.plist";
    static constexpr const char* kStudioLayout = "btn_ui.csb";
    static constexpr const char* kLogoPicture = "assets_ld/public/photos/logo.png";
    // Seconds the screen stays locked after a click.
    static constexpr float kLockSeconds = 0.5f;

    // The bar of the layout file (empty: a bar without layout), or null when the layout cannot be loaded.
    static UIButtonLayer* create(const std::string& layoutFile, bool previewFlag);
    // The bar as every studio sets it up: "btn_ui.csb", the studio's background and content layers as
    // the photo's layers, the photo logo, the studio's click handler, the layout's "default" played once.
    // Null when the bar cannot be made.
    static UIButtonLayer* createForStudio(StudioLayer* studio, bool previewFlag, const ClickDelegate& delegate);

    // Loads the layout, sets the preview flag and makes the camera button when it is on; hides the
    // check box "btn_music" and the button "btn_forparrents".
    using StudioLayer::init;
    virtual bool init(const std::string& layoutFile, bool previewFlag);

    virtual bool getPreviewEnable() const;
    // Switches only the handling of the preview names: the camera button is made by init or never.
    virtual void setPreviewEnable(bool enable);
    // A copy of the layers a photo shows, in drawing order (not retained).
    virtual std::vector<engine::Node*> getCaptureLayers() const;
    virtual void setCaptureLayers(const std::vector<engine::Node*>& layers);
    virtual PreviewActionCallBack getPreviewActionCallBack() const;
    // Called with true when preview mode starts and with false when it has ended.
    virtual void setPreviewActionCallBack(const PreviewActionCallBack& callback);
    virtual bool getEventEnable() const;
    // While off, button clicks do nothing at all (no handling, no delegate, no lock).
    virtual void setEventEnable(bool enable);
    virtual engine::Sprite* getLogo() const;
    // Retains the new logo before the old one is released.
    virtual void setLogo(engine::Sprite* logo);

    // The studio's click handler, called after the bar's own handling of every click.
    void setDelegate(const ClickDelegate& delegate);

    // The named animation of the layout's timeline; nothing without one.
    void playUIAction(const std::string& name, bool loop);
    // "btn_in" once.
    void playEnterAction();

    // Slides the buttons out and back in with "btn_map"/"btn_done" renamed "btn_pre"/"btn_next", and
    // raises the camera button.
    void showPreview();
    // The way back: the old names, the camera button down, then the preview callback with false.
    void hidePreview();

    // A white flash, then the photo.
    void startCapture();
    // Renders the capture layers with the logo and opens the photo preview with the picture.
    void showPhotoFrame();
    // Removes the UI layer's child "name_frame" when there is one.
    void hidePhotoFrame();

    // The camera button, or null when the bar was made with the preview flag off.
    engine::ui::Button* getCameraButton() const { return m_pCameraButton; }

    bool onBackKeyDown() override;
    void onExit() override;
    void onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void onCheckBoxClick(engine::Ref* sender, engine::ui::CheckBox::EventType type) override;

protected:
    UIButtonLayer();
    ~UIButtonLayer() override;

    // The hidden camera button just below the bottom edge.
    void initPreview();
    // The running scene locked now and unlocked by this bar 0.5 s later, or when the bar leaves the
    // stage first.
    void lockForAWhile();
    void unlockLockedScene();

private:
    // Renames the button found under the root and gives it the picture; a missing one is skipped.
    void swapButton(const std::string& from, const std::string& to, const std::string& picture);
    void releaseLockedScene();

    ClickDelegate m_delegate;
    engine::ui::Button* m_pCameraButton = nullptr;
    bool m_bPreviewEnable = false;
    std::vector<engine::Node*> m_captureLayers;
    PreviewActionCallBack m_previewActionCallBack;
    bool m_bEventEnable = true;
    engine::Sprite* m_pLogo = nullptr;
    // The scene the pending unlock is for (retained until then).
    engine::Scene* m_pLockedScene = nullptr;
};
