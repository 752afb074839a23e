/*
 * Types into a text field as an input method would and checks the string it holds, the text it
 * shows and the events it sends. A tap or attachWithIME opens the field for insertText and
 * deleteBackward; a tap elsewhere, a line break or Enter closes it again. The fixture logs events
 * in order, and shown() reads the inner label, which differs from the field's string when a mask
 * or the placeholder is on display.
 */
#include "engine/ui/TextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/TouchInput.h"
#include "engine/ui/Text.h"
#include "platform/engine/ui/UiStage.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::Text;
using engine::ui::TextField;
using Event = engine::ui::TextField::EventType;

const char* const kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// A 200 x 40 field centred at (160, 240).
class TextFieldTest : public ui_test::UiStageTest {
protected:
    TextField* makeField()
    {
        TextField* field = TextField::create("name", kFont, 20);
        field->setTextAreaSize(Size(200, 40));
        field->setPosition(Vec2(160, 240));
        field->addEventListener([this](engine::Ref*, Event type) { _events.push_back(type); });
        scene()->addChild(field);
        return field;
    }
    static std::string shown(TextField* field) { return static_cast<Text*>(field->getVirtualRenderer())->getString(); }

    std::vector<Event> _events;
};

TEST_F(TextFieldTest, ATapAttachesItAndTypedTextArrivesUntilATapElsewhere)
{
    TextField* field = makeField();
    EXPECT_EQ(shown(field), "name");
    // Detached, so the text is dropped and no INSERT_TEXT reaches the list compared at the end.
    field->insertText("ignored while detached");
    EXPECT_EQ(field->getString(), "");

    tap(Vec2(160, 240));
    EXPECT_TRUE(field->isAttachedWithIME());
    field->insertText("Ann");
    field->insertText("a");
    EXPECT_EQ(field->getString(), "Anna");
    EXPECT_EQ(shown(field), "Anna");
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "Ann");

    // A tap on the field keeps it attached, one elsewhere detaches it.
    tap(Vec2(200, 250));
    EXPECT_TRUE(field->isAttachedWithIME());
    tap(Vec2(10, 10));
    EXPECT_FALSE(field->isAttachedWithIME());
    // The second tap on the field adds nothing here: an attached field does not report attaching
    // again.
    EXPECT_EQ(_events, (std::vector<Event>{Event::ATTACH_WITH_IME, Event::INSERT_TEXT, Event::INSERT_TEXT,
                                           Event::DELETE_BACKWARD, Event::DETACH_WITH_IME}));
}

TEST_F(TextFieldTest, MaximumLengthCountsCharactersNotBytes)
{
    TextField* field = makeField();
    field->setMaxLengthEnabled(true);
    field->setMaxLength(3);
    field->attachWithIME();
    field->insertText("\xe4\xbd\xa0\xe5\xa5\xbd"); // two characters, six bytes
    // One place of three is left, so "a" goes in and "b" is cut.
    field->insertText("ab");
    EXPECT_EQ(field->getString(),
              "\xe4\xbd\xa0\xe5\xa5\xbd"
              "a");
    EXPECT_EQ(field->getStringLength(), 3u);
    field->deleteBackward();
    // Takes off the second Chinese character whole, all three of its bytes; removing one byte
    // would leave broken UTF-8.
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "\xe4\xbd\xa0");
    field->setString("abcdef");
    EXPECT_EQ(field->getString(), "abc");
    // Full: nothing typed is taken and nothing reported.
    _events.clear();
    // The field is still attached, so the empty event list comes from the length limit alone.
    field->insertText("x");
    EXPECT_TRUE(_events.empty());
}

TEST_F(TextFieldTest, EnterOrALineBreakDetaches)
{
    TextField* field = makeField();
    field->attachWithIME();
    field->insertText("hi\nthere");
    EXPECT_EQ(field->getString(), "hi");
    EXPECT_FALSE(field->isAttachedWithIME());

    // The line break above detached the field; it is attached again so that Enter is what closes
    // it.
    field->attachWithIME();
    engine::TouchInput::getInstance().dispatchKey(engine::EventKeyboard::KeyCode::KEY_ENTER, true);
    engine::TouchInput::getInstance().dispatchKey(engine::EventKeyboard::KeyCode::KEY_ENTER, false);
    EXPECT_FALSE(field->isAttachedWithIME());
}

TEST_F(TextFieldTest, PasswordsShowBulletsAndAnEmptyFieldItsPlaceholder)
{
    TextField* field = makeField();
    field->setPasswordEnabled(true);
    field->setString("secret");
    EXPECT_EQ(shown(field), "******");
    field->setPasswordStyleText("#");
    // The new mask applies to the string already held, without another setString.
    EXPECT_EQ(shown(field), "######");
    field->setString("");
    EXPECT_EQ(shown(field), "name");
    EXPECT_EQ(static_cast<Text*>(field->getVirtualRenderer())->getTextColor(), field->getPlaceHolderColor());
}

} // namespace
