#pragma once
// The yes/no dialog, at most one at a time: its panel "rate_abs" pops in and, on an answer, flies back
// to where it came from while it shrinks away; then the answer's callback runs and the dialog goes.

#include <functional>
#include <string>

#include "Component/ui/StudioLayer.h"
#include "engine/base/Geometry.h"

class PopDialog : public StudioLayer {
public:
    using DialogCallback = std::function<void()>;

    // The layout used when a caller names none.
    static const char* const kDefaultLayout;
    // Local z order of the dialog in its parent.
    static const int kDialogZOrder = 200;

    // The dialog that is open (also while it closes), or null. Not a reference: the parent holds it.
    static PopDialog* m_pPopDialog;

    // Opens a dialog in parent and plays the animation, unless one is open already (the callbacks are
    // then dropped). The panel flies back to the anchor's centre (null: the screen's centre).
    static void showInNode(engine::Node* parent, const std::string& animation, const DialogCallback& yes,
                           engine::Node* anchor, const DialogCallback& no, const std::string& layoutFile);
    // A dialog of the layout, or null when the layout cannot be loaded or has no panel "rate_abs".
    static PopDialog* create(const std::string& layoutFile, engine::Node* anchor);
    virtual bool init(const std::string& layoutFile, engine::Node* anchor);
    using StudioLayer::init;

    // Removes the open dialog at once, without animation or callback.
    static void clearDialog();

    void setYesBtnCall(const DialogCallback& callback);
    void setNoBtnCall(const DialogCallback& callback);

    // Plays the named animation once and pops the panel in (to 1.2 over 0.2 s, back to 1 over 0.1 s).
    void dialogShow(const std::string& animation);
    // Flies the panel back over 0.5 s, then answers and removes the dialog.
    void dialogClose(bool yes);

    // The dialog lets the back key through to the screen under it.
    bool onBackKeyDown() override;
    // "btn_rateit" answers yes, "btn_rateit_0" and "btn_cloes" answer no.
    void onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

    // A dialog cleaned up with its scene (a change not made through the scene entry) is no longer open.
    void cleanup() override;

    engine::Node* getPanel() const { return m_pPanel; }
    const engine::Vec2& getOriginPoint() const { return m_originPoint; }

protected:
    PopDialog();
    ~PopDialog() override;

    engine::Vec2 m_originPoint;
    engine::Node* m_pPanel = nullptr;
    DialogCallback m_yesCallback;
    DialogCallback m_noCallback;
};
