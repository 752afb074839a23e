/*
 * Runs one dialog from opening to answer, with m_pPopDialog marking that one is open. showInNode
 * sets the mark, adds the dialog to its parent and starts the pop-in. A finished touch goes
 * through onButtonClick to dialogClose, whose action sequence ends by calling the stored callback
 * and removing the dialog. cleanup and the destructor also clear the mark, but only while it
 * points to their own dialog.
 */
#include "Component/ui/PopDialog.h"

#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"

namespace {

// These must match the node names in the layout file letter for letter, including the spelling of
// the close button.
const char* const kPanelName = "rate_abs";
const char* const kYesButton = "btn_rateit";
const char* const kNoButton = "btn_rateit_0";
const char* const kCloseButton = "btn_cloes";
const char* const kClickSound = "sounds/ui/bt_common.mp3";

// Seconds.
const float kPopUpTime = 0.2f;
const float kPopSettleTime = 0.1f;
const float kPopUpScale = 1.2f;
const float kCloseTime = 0.5f;

} // namespace

const char* const PopDialog::kDefaultLayout = "dialog.csb";

PopDialog* PopDialog::m_pPopDialog = nullptr;

PopDialog::PopDialog() = default;

PopDialog::~PopDialog()
{
    // A dialog that failed in init was never marked, and another one may be open by now, so only
    // the dialog's own mark is cleared.
    if (m_pPopDialog == this) m_pPopDialog = nullptr;
}

void PopDialog::cleanup()
{
    if (m_pPopDialog == this) m_pPopDialog = nullptr;
    StudioLayer::cleanup();
}

void PopDialog::showInNode(engine::Node* parent, const std::string& animation, const DialogCallback& yes,
                           engine::Node* anchor, const DialogCallback& no, const std::string& layoutFile)
{
    if (m_pPopDialog) return;
    if (!parent) {
        engine::log("PopDialog: no parent to show %s in", layoutFile.c_str());
        return;
    }
    PopDialog* dialog = create(layoutFile.empty() ? kDefaultLayout : layoutFile, anchor);
    if (!dialog) return;
    // Set before addChild, so code that runs while the dialog enters the stage already finds it
    // open, and a nested showInNode returns early.
    m_pPopDialog = dialog;
    parent->addChild(dialog, kDialogZOrder);
    dialog->setYesBtnCall(yes);
    dialog->setNoBtnCall(no);
    dialog->dialogShow(animation);
}

PopDialog* PopDialog::create(const std::string& layoutFile, engine::Node* anchor)
{
    return engine::create(new PopDialog(), layoutFile, anchor);
}

bool PopDialog::init(const std::string& layoutFile, engine::Node* anchor)
{
    if (!initWithCSBFile(layoutFile)) return false;
    if (anchor) {
        const engine::Size& size = anchor->getContentSize();
        // The centre is taken once, as a world point, and the anchor is not kept, so it may move
        // or disappear while the dialog is open. For an 80 by 40 anchor the local point is (40,
        // 20).
        m_originPoint = anchor->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    } else {
        m_originPoint = lumoFramework::LFVec2(320.0f, 480.0f, false, false);
    }
    m_pPanel = findViewByName<engine::Node>(m_pRootNode, kPanelName);
    if (!m_pPanel) {
        // Without its panel the dialog could neither show a question nor close.
        engine::log("PopDialog: %s has no panel %s", layoutFile.c_str(), kPanelName);
        return false;
    }
    m_pPanel->setIgnoreAnchorPointForPosition(false);
    // With the anchor in the middle, the panel scales about its centre, and the flight back brings
    // that centre onto the origin point.
    m_pPanel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return true;
}

void PopDialog::clearDialog()
{
    PopDialog* dialog = m_pPopDialog;
    if (!dialog) return;
    // Cleared before the removal, so code that runs during it sees no open dialog and cleanup has
    // no mark left to clear.
    m_pPopDialog = nullptr;
    dialog->removeFromParent();
}

void PopDialog::setYesBtnCall(const DialogCallback& callback)
{
    m_yesCallback = callback;
}

void PopDialog::setNoBtnCall(const DialogCallback& callback)
{
    m_noCallback = callback;
}

void PopDialog::dialogShow(const std::string& animation)
{
    // A layout may have no timeline. The panel still pops in then.
    if (m_pActionTimeLine) m_pActionTimeLine->play(animation, false);
    m_pPanel->runAction(engine::Sequence::create(engine::ScaleTo::create(kPopUpTime, kPopUpScale),
                                                 engine::ScaleTo::create(kPopSettleTime, 1.0f)));
}

void PopDialog::dialogClose(bool yes)
{
    // The origin is a world point and the move is in the panel's parent's space: converted, the panel
    // lands on its anchor however the node the dialog was shown in is placed.
    engine::Vec2 target =
        m_pPanel->getParent() ? m_pPanel->getParent()->convertToNodeSpace(m_originPoint) : m_originPoint;
    // Move and shrink run side by side, so together they take 0.5 s. EaseBackIn first pulls
    // slightly the other way: the panel backs off and swells a little before it flies.
    auto* flyBack = engine::Spawn::create(engine::EaseBackIn::create(engine::MoveTo::create(kCloseTime, target)),
                                          engine::EaseBackIn::create(engine::ScaleTo::create(kCloseTime, 0.0f)));
    auto* answer = engine::CallFunc::create([this, yes] {
        // The answer may change the scene or clear this dialog: keep it alive until the end.
        retain();
        // Calls a copy, so the function stays whole if the answer replaces the stored callback
        // through setYesBtnCall or setNoBtnCall.
        DialogCallback callback = yes ? m_yesCallback : m_noCallback;
        if (callback) callback();
        // The mark is still set while the callback runs, so a showInNode call from it is ignored
        // unless clearDialog came first. If the callback did clear this dialog, the mark is null
        // or belongs to a new one, and there is nothing left to remove here.
        if (m_pPopDialog == this) {
            m_pPopDialog = nullptr;
            removeFromParent();
        }
        release();
    });
    m_pPanel->runAction(engine::Sequence::create(flyBack, answer));
}

bool PopDialog::onBackKeyDown()
{
    return false;
}

void PopDialog::onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    // Only a touch that ended on the widget counts. Its beginning, moves and cancellation are
    // ignored.
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const std::string& name = button->getName();
    if (name == kYesButton) {
        dialogClose(true);
    } else if (name == kNoButton || name == kCloseButton) {
        dialogClose(false);
    }
    // Reached for other button names too, so those make the click sound without closing the
    // dialog.
    RVAudioUtil::getInstance()->playEffect(kClickSound, false);
}
