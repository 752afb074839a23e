/*
 * Collects helpers for scene code, from touches, margins, dates and random draws to armature
 * bones, layout files and off-screen captures. The node touch helpers end in setNodeEvent, which
 * hands its callback the node, a phase number, the touch and the event. Captures of a list of
 * nodes end in captureNodes, which places the nodes, draws them into a texture and puts them back.
 * State that outlasts a call sits in the single instance, in one static animation queue and in the
 * settings store.
 */
#include "Component/helper/LmHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "editor/armature/Armature.h"
#include "editor/armature/ArmatureAnimation.h"
#include "editor/armature/ArmatureData.h"
#include "editor/armature/Bone.h"
#include "editor/armature/Skin.h"
#include "editor/layout/LayoutReader.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutParameter.h"

namespace {

const char* const kGuidancePicture = "content/public/guidance.png";
const char* const kYearKey = "Year";
const char* const kDayKey = "Day";
const char* const kMinAboveMaxMessage = "最小值大于最大值错误";

// Days before each month (index = month, index 0 unused) in a common and in a leap year.
const int kDaysBeforeMonth[13] = {-1, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
const int kDaysBeforeMonthLeap[13] = {-1, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
const int kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The date format's printed length is capped by this buffer.
const size_t kDateFormatBuffer = 64;
// The date format takes six int arguments.
const int kDateFormatArguments = 6;

bool isLeapYear(int64_t year)
{
    // Remainders are only compared with zero, so negative years work too. 2000 is a leap year,
    // 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Division rounding toward minus infinity, so times before 1970 break down like later ones.
int64_t floorDiv(int64_t a, int64_t b)
{
    // C++ division cuts toward zero: -1 / 1000 is 0 with a remainder and unlike signs, so one is
    // taken off and the result is -1.
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t floorMod(int64_t a, int64_t b)
{
    // Not negative for a positive divisor: floorMod(-1, 60) is -1 - (-1 * 60) = 59.
    return a - floorDiv(a, b) * b;
}

// Days from 1 January 1970 to 1 January of the year.
int64_t daysBeforeYear(int64_t year)
{
    // 365 days a year plus the leap days since 1969, counted as differences of the multiples of 4,
    // 100 and 400. For 1973 that is 3 * 365 = 1095, plus 493 - 492 = 1 for 1972, so 1096.
    return (year - 1970) * 365 + (floorDiv(year - 1, 4) - 1969 / 4) - (floorDiv(year - 1, 100) - 1969 / 100) +
           (floorDiv(year - 1, 400) - 1969 / 400);
}

// A format is printed with six ints: only integer conversions (with flags, width and precision, but no
// length modifier or '*', which would read arguments that are not there) and "%%" are allowed.
bool isIntegerDateFormat(const std::string& format)
{
    // Each '%' is followed through flags, width and precision to its conversion letter.
    // "%04d-%02d" counts two conversions; "%ld" stops at the 'l' and is refused, and so is a '%'
    // that ends the text.
    int conversions = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        ++i;
        if (i < format.size() && format[i] == '%') continue;
        while (i < format.size() && std::string("-+ #0").find(format[i]) != std::string::npos) ++i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
        if (i < format.size() && format[i] == '.') {
            ++i;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
        }
        if (i >= format.size() || std::string("diouxXc").find(format[i]) == std::string::npos) return false;
        // Fewer than six are fine, since printf ignores surplus arguments; a seventh would read
        // one that was not passed.
        if (++conversions > kDateFormatArguments) return false;
    }
    return true;
}

} // namespace

LmHelper* LmHelper::_pHelper = nullptr;

LmHelper* LmHelper::getInstance()
{
    if (!_pHelper) _pHelper = new LmHelper();
    return _pHelper;
}

bool LmHelper::_EventParams::isTouchEnded() const
{
    // 2 is the phase setNodeEvent passes for an ended touch; 0 is began, 1 moved and 3 cancelled.
    return type == 2;
}

bool LmHelper::_EventParams::isTouchInSide() const
{
    auto* node = dynamic_cast<engine::Node*>(ref);
    // The bounding box is in the parent's coordinates, so the touch has to be converted there, and
    // a node without a parent answers false.
    if (!node || !touch || !node->getParent()) return false;
    engine::Vec2 local = node->getParent()->convertToNodeSpace(touch->getLocation());
    return node->getBoundingBox().containsPoint(local);
}

bool LmHelper::_EventParams::isTouchEndedInSide() const
{
    return isTouchEnded() && isTouchInSide();
}

engine::Node* LmHelper::seekNodeByName(engine::Node* root, const std::string& name)
{
    return engine::ui::Helper::seekNodeByName(root, name);
}

engine::ui::Widget* LmHelper::findViewByName(engine::Node* root, const std::string& name,
                                             const WidgetEventCallback& callback)
{
    return findViewByName<engine::ui::Widget>(root, name, callback);
}

engine::EventListenerTouchOneByOne* LmHelper::setNodeEvent(engine::Node* node, bool drag,
                                                           const NodeEventCallback& callback, bool swallow)
{
    if (!node) return nullptr;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    // The listener goes with the node (cleanup or destruction removes it), so the node outlives it.
    listener->onTouchBegan = [node, callback](engine::Touch* touch, engine::Event* event) {
        // A hidden ancestor hides the node although its own flag is still set, so the whole chain
        // is asked at each new touch.
        if (!isAncestorsVisible(node)) return false;
        // A node without a parent (a scene) is tested in world space.
        engine::Node* parent = node->getParent();
        engine::Vec2 point = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
        if (!node->getBoundingBox().containsPoint(point)) return false;
        // Without a callback the touch is still claimed, which lockScreen relies on.
        if (callback) callback({node, 0, touch, event});
        return true;
    };
    listener->onTouchMoved = [node, drag, callback](engine::Touch* touch, engine::Event* event) {
        // The node moves before the callback runs, so the callback already reads the new position.
        if (drag) node->setPosition(node->getPosition() + touch->getDelta());
        if (callback) callback({node, 1, touch, event});
    };
    listener->onTouchEnded = [node, callback](engine::Touch* touch, engine::Event* event) {
        if (callback) callback({node, 2, touch, event});
    };
    listener->onTouchCancelled = [node, callback](engine::Touch* touch, engine::Event* event) {
        if (callback) callback({node, 3, touch, event});
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

engine::EventListenerTouchOneByOne* LmHelper::addNodeEvent(engine::Node* node, const NodeEventCallback& callback,
                                                           bool swallow)
{
    return setNodeEvent(node, false, callback, swallow);
}

void LmHelper::addNodeMoveEvent(engine::Node* node, const NodeEventCallback& callback)
{
    // A drag swallows its touch, so a node underneath is not dragged along with this one.
    setNodeEvent(node, true, callback, true);
}

engine::EventListenerTouchOneByOne* LmHelper::addCSBEvent(engine::Node* root, const std::string& name,
                                                          const NodeEventCallback& callback)
{
    engine::ui::Widget* widget = findViewByName(root, name);
    // The widget gets a separate node listener, so its own touch handler is not replaced and the
    // callback receives the phase numbers of setNodeEvent.
    return widget ? setNodeEvent(widget, false, callback, true) : nullptr;
}

void LmHelper::addWidgetEvent(engine::Node* widget, const std::string& name, const WidgetEventCallback& callback)
{
    if (engine::ui::Widget* found = findViewByName(widget, name)) found->addTouchEventListener(callback);
}

void LmHelper::setWidgetsEvent(engine::Node* node, const WidgetEventCallback& callback)
{
    if (!node) return;
    for (engine::Node* child : node->getChildren()) {
        // The search ends at the first widget of each branch: widgets nested in another widget do
        // not get the callback, nor does the node passed in.
        if (auto* widget = dynamic_cast<engine::ui::Widget*>(child)) {
            widget->addTouchEventListener(callback);
        } else {
            setWidgetsEvent(child, callback);
        }
    }
}

void LmHelper::setButtonsEvent(engine::Node* node, const WidgetEventCallback& callback)
{
    if (!node) return;
    for (engine::Node* child : node->getChildren()) {
        // Unlike setWidgetsEvent, this goes on through other widgets, such as a panel, and stops
        // only at a button.
        if (auto* button = dynamic_cast<engine::ui::Button*>(child)) {
            button->addTouchEventListener(callback);
        } else {
            setButtonsEvent(child, callback);
        }
    }
}

bool LmHelper::isAncestorsVisible(engine::Node* node)
{
    // The node itself is asked first, then its ancestors up to the root. A null node counts as
    // visible.
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

engine::Rect LmHelper::getNodeRect(engine::Node* node)
{
    if (!node) return engine::Rect::ZERO;
    // Only the corner is converted to world space while the size stays the content size, so the
    // rectangle matches the picture on screen when neither the node nor an ancestor is scaled or
    // rotated.
    engine::Vec2 origin = node->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Size& size = node->getContentSize();
    return engine::Rect(origin.x, origin.y, size.width, size.height);
}

bool LmHelper::isPointInNode(const engine::Vec2& point, engine::Node* node)
{
    // The point must be in world space, like the rectangle it is compared with.
    return node && getNodeRect(node).containsPoint(point);
}

void LmHelper::setPositionBy(engine::Node* node, float dx, float dy)
{
    if (node) node->setPosition(node->getPosition() + engine::Vec2(dx, dy));
}

engine::LayerColor* LmHelper::createLayerColor(const engine::Rect& rect, const engine::Color4B& color)
{
    engine::LayerColor* layer = engine::LayerColor::create(color);
    // With the middle anchor, rect.origin is where the centre goes, not the corner: origin (100,
    // 100) with size 40 x 20 covers 80 to 120 across and 90 to 110 up. The anchor counts only
    // because ignoring it is switched off below.
    layer->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setPosition(rect.origin);
    layer->setContentSize(rect.size);
    return layer;
}

void LmHelper::setLayerColorCenterOfScreen(engine::LayerColor* layer)
{
    if (!layer) return;
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Half the visible size together with the middle anchor covers the visible area, provided the
    // parent's origin lies at its lower left corner.
    layer->setPosition(engine::Vec2(visible.width * 0.5f, visible.height * 0.5f));
    layer->setContentSize(visible);
    layer->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    layer->setIgnoreAnchorPointForPosition(false);
}

void LmHelper::lockScreen(engine::Node* node)
{
    if (!node) node = engine::Director::getInstance()->getRunningScene();
    // The tag shows that the node is already locked. Locks therefore do not nest: after several
    // lockScreen calls one unlockScreen opens the screen again.
    if (!node || node->getChildByTag(kLockScreenTag)) return;
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::LayerColor* lock =
        createLayerColor(engine::Rect(0, 0, visible.width, visible.height), engine::Color4B(255, 0, 0, 0));
    // createLayerColor leaves the layer centred on (0, 0), where it would cover only the lower
    // left quarter of the screen; the corner anchor spreads it over the whole.
    lock->setAnchorPoint(engine::Vec2::ZERO);
    node->addChild(lock, kLockScreenZOrder, kLockScreenTag);
    // Transparent is not invisible: the layer takes and swallows every touch that begins on it.
    addNodeEvent(lock, nullptr, true);
}

void LmHelper::unlockScreen(engine::Node* node)
{
    if (!node) node = engine::Director::getInstance()->getRunningScene();
    if (!node) return;
    // Removing with cleanup takes the layer's touch listener along, so touches reach the nodes
    // below again. The node must be the one that was locked.
    if (engine::Node* lock = node->getChildByTag(kLockScreenTag)) node->removeChild(lock, true);
}

void LmHelper::changeMargin(engine::ui::Widget* widget,
                            const std::function<engine::ui::Margin(engine::ui::Margin)>& change)
{
    engine::ui::LayoutParameter* parameter = widget ? widget->getLayoutParameter() : nullptr;
    // Margins live in the layout parameter, so for a widget without one the change function is not
    // even called.
    if (!parameter) return;
    parameter->setMargin(change(parameter->getMargin()));
    widget->setLayoutParameter(parameter);
}

void LmHelper::widgetMarginTo(engine::ui::Widget* widget, float left, float top, float right, float bottom)
{
    changeMargin(widget, [=](engine::ui::Margin margin) {
        // kMarginUnchanged is a marker compared exactly: it leaves its side alone and so cannot
        // itself be set as a margin.
        if (left != kMarginUnchanged) margin.left = left;
        if (top != kMarginUnchanged) margin.top = top;
        if (right != kMarginUnchanged) margin.right = right;
        if (bottom != kMarginUnchanged) margin.bottom = bottom;
        return margin;
    });
}

void LmHelper::widgetMarginBy(engine::ui::Widget* widget, float left, float top, float right, float bottom)
{
    changeMargin(widget, [=](engine::ui::Margin margin) {
        // The marker is tested here too, since adding it would shift the side by its numeric
        // value.
        if (left != kMarginUnchanged) margin.left += left;
        if (top != kMarginUnchanged) margin.top += top;
        if (right != kMarginUnchanged) margin.right += right;
        if (bottom != kMarginUnchanged) margin.bottom += bottom;
        return margin;
    });
}

engine::Sequence* LmHelper::widgetMoveBy(engine::ui::Widget* widget, float duration, const engine::Vec2& delta)
{
    engine::ui::LayoutParameter* parameter = widget ? widget->getLayoutParameter() : nullptr;
    // Without margins to keep, the sequence takes its time and changes nothing.
    if (!parameter) {
        return engine::Sequence::create(engine::MoveBy::create(duration, engine::Vec2::ZERO),
                                        engine::CallFunc::create([] {}));
    }
    engine::ui::Margin margin = parameter->getMargin();
    // Left and top margins grow rightward and downward, right and bottom margins the other way,
    // while delta.y points up. Margins of 20 on all sides and a delta of (10, 5) become left 30,
    // right 10, top 15 and bottom 25.
    margin.left += delta.x;
    margin.right -= delta.x;
    margin.top -= delta.y;
    margin.bottom += delta.y;
    // The end margins are fixed now, not when the move ends, so a margin changed in between is
    // overwritten. The widget is held as a plain pointer and must live as long as the sequence can
    // still run.
    auto keepMargin = [widget, margin] {
        widgetMarginTo(widget, margin.left, margin.top, margin.right, margin.bottom);
    };
    // Without a duration the widget moves at once, whether or not the caller runs the sequence.
    // The sequence returned moves by zero, so running it does not shift the widget a second time.
    if (duration == 0.0f) {
        keepMargin();
        setPositionBy(widget, delta.x, delta.y);
        return engine::Sequence::create(engine::MoveBy::create(0.0f, engine::Vec2::ZERO),
                                        engine::CallFunc::create(keepMargin));
    }
    // The move changes only the position. The margins follow at its end, so that a later layout
    // keeps the widget at the new place instead of pulling it back to the old one.
    return engine::Sequence::create(engine::MoveBy::create(duration, delta), engine::CallFunc::create(keepMargin));
}

int64_t LmHelper::currentTimeMillis()
{
    return engine::currentTimeMillis();
}

std::string LmHelper::currentTimeMillisString()
{
    return atos(currentTimeMillis());
}

LmHelper::kDate LmHelper::convertToDate(int64_t millis, int hours)
{
    // 64-bit throughout: a 32-bit count of seconds runs out in January 2038.
    int64_t t = floorDiv(millis, 1000) + static_cast<int64_t>(hours) * 3600;
    kDate date;
    // The original moment is kept as it came; only the calendar fields below are shifted by the
    // hours.
    date.millis = millis;
    // From here t counts seconds of the shifted zone. For millis -1 and hours 0, t is -1: the
    // fields become 23:59:59 and the day count -1, which ends up as 31 December 1969.
    date.second = static_cast<int>(floorMod(t, 60));
    date.minute = static_cast<int>(floorMod(floorDiv(t, 60), 60));
    date.hour = static_cast<int>(floorMod(floorDiv(t, 3600), 24));
    int64_t days = floorDiv(t, 86400);

    // A year has at most 366 days, so this starts at or before the year sought.
    int64_t year = floorDiv(days, 366) + 1970;
    int64_t rest = days - daysBeforeYear(year);
    // Day 19723 starts the search at 2023, where the rest is 365 and too large for a common year;
    // one step gives 2024 with rest 0, 1 January.
    while (rest > (isLeapYear(year) ? 365 : 364)) {
        ++year;
        rest = days - daysBeforeYear(year);
    }
    // Up to rest 58, which is 28 February, both tables agree. In a leap year 59 is still below the
    // March entry of 60, so the day is 59 - 31 + 1 = 29.
    const int* table = (isLeapYear(year) && rest > 58) ? kDaysBeforeMonthLeap : kDaysBeforeMonth;
    int month = 1;
    // Going down from December, the first entry not above the rest is the month. January's entry
    // is 0 and the rest is not negative, so a month is always found.
    for (int m = 12; m >= 1; --m) {
        if (table[m] <= rest) {
            month = m;
            break;
        }
    }
    date.year = static_cast<int>(year);
    date.month = month;
    date.day = static_cast<int>(rest - table[month] + 1);
    return date;
}

LmHelper::kDate LmHelper::currentTimeDate()
{
    // The clock is broken down at UTC+8 whatever the device's zone, whereas isNewDay goes by the
    // device's local time.
    return convertToDate(currentTimeMillis(), 8);
}

std::string LmHelper::convertToDateFormat(const kDate& date, const std::string& format)
{
    // The check must come before snprintf, which would take an int for a pointer at a "%s". A
    // refused format gives an empty string.
    if (!isIntegerDateFormat(format)) {
        engine::log("LmHelper::convertToDateFormat : not a date format: %s", format.c_str());
        return std::string();
    }
    char buffer[kDateFormatBuffer];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The order of the values is fixed, so a format can leave out values at the end but not at the
    // start: "%02d:%02d" prints year and month, not hour and minute. Text beyond 63 characters is
    // cut off.
    std::snprintf(buffer, sizeof buffer, format.c_str(), date.year, date.month, date.day, date.hour, date.minute,
                  date.second);
#pragma GCC diagnostic pop
    return buffer;
}

std::string LmHelper::getCurrentTimeFormat(const std::string& format)
{
    return convertToDateFormat(currentTimeDate(), format);
}

int LmHelper::absDay(const kDate& date)
{
    // Counts days from 1 January of year 1, which is day 0, so the difference of two results is
    // the days between two dates. For 1 March 2000, y is 1999: 729635 + 499 + 4 - 19 = 730119, and
    // 31 + 29 for the months before gives 730179.
    int y = date.year - 1;
    int days = y * 365 + y / 4 + y / 400 - y / 100;
    // The bound of 12 keeps the index inside kMonthLength when the date carries a larger month.
    for (int m = 1; m < date.month && m <= 12; ++m) {
        days += (m == 2 && isLeapYear(date.year)) ? 29 : kMonthLength[m - 1];
    }
    return days + date.day - 1;
}

bool LmHelper::isNewDay()
{
    std::time_t now = static_cast<std::time_t>(engine::currentTimeSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900. tm_yday repeats every year, so the day alone would not tell the
    // same date a year later apart.
    int year = local.tm_year + 1900;
    int day = local.tm_yday;

    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    // Today's values serve as defaults: with nothing stored yet the comparison finds them equal,
    // and the very first call reports no new day.
    int storedYear = settings->getIntegerForKey(kYearKey, year);
    int storedDay = settings->getIntegerForKey(kDayKey, day);
    // Today is stored before the comparison is made, so the question uses up its answer: asked
    // again on the same day, it returns false.
    settings->setIntegerForKey(kYearKey, year);
    settings->setIntegerForKey(kDayKey, day);
    settings->flush();

    if (day == storedDay && year == storedYear) {
        engine::log("==== Same day, Same year ====");
        return false;
    }
    if (day == storedDay) {
        engine::log("==== Same day, New Year, Also a New Day !!! ====");
        return true;
    }
    engine::log("==== New Day !!! ====");
    return true;
}

int LmHelper::randomI(int min, int max)
{
    ENGINE_ASSERT(min <= max, kMinAboveMaxMessage);
    // An empty range has no value to draw: the minimum, rather than a division by zero.
    if (min > max) return min;
    // Computed in 64 bits, because max - min + 1 can exceed an int. For 3 to 5 the span is 3 and
    // the remainders 0 to 2 give 3, 4 or 5, both ends included.
    int64_t span = static_cast<int64_t>(max) - min + 1;
    return static_cast<int>(min + engine::random48() % span);
}

float LmHelper::randomF(float min, float max, int decimals)
{
    ENGINE_ASSERT(min <= max, kMinAboveMaxMessage);
    // Values are drawn as whole steps of 1 / p, which is 0.01 for two decimals, and scaled back at
    // the end.
    float p = static_cast<float>(std::pow(10.0, decimals));
    double steps = std::floor(static_cast<double>(max * p - min * p + p));
    // Steps are drawn from 31 bits; an empty or unrepresentable range gives the minimum.
    if (min > max || !(steps >= 1.0) || steps > 2147483647.0) return min;
    long n = static_cast<long>(steps);
    return (static_cast<float>(engine::random48() % n) + min * p) / p;
}

bool LmHelper::percentToDo(float probability)
{
    // k runs from 1 to 100, so the probability is a fraction resolved to whole percent: 0.25 is
    // met by k from 1 to 25, 0 by no k, and 1 or more by each.
    long k = engine::random48() % 100 + 1;
    return static_cast<float>(k) <= probability * 100.0f;
}

std::string LmHelper::randomUUID(bool lowerCase)
{
    // The string starts as 36 dashes, and the four places skipped below keep theirs, which leaves
    // groups of 8, 4, 4, 4 and 12. The others become letters of the whole alphabet, not
    // hexadecimal digits, so only the layout is that of a UUID.
    std::string uuid(36, '-');
    char first = lowerCase ? 'a' : 'A';
    for (size_t i = 0; i < uuid.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) continue;
        uuid[i] = static_cast<char>(first + engine::random48() % 26);
    }
    return uuid;
}

bool LmHelper::isFirstTimeToDo(const std::string& key)
{
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    bool first = settings->getBoolForKey(key, true);
    // A key that was never stored reads as true. The flag is cleared and flushed before the caller
    // acts, so the key counts as used even if the action then fails, and stays used after a
    // restart.
    if (first) {
        settings->setBoolForKey(key, false);
        settings->flush();
    }
    return first;
}

std::vector<std::string> LmHelper::split(std::string text, std::string delimiter)
{
    std::vector<std::string> pieces;
    // An empty delimiter is found everywhere without moving on: the text stays whole.
    if (delimiter.empty()) {
        engine::log("LmHelper::split : empty delimiter");
        pieces.push_back(text);
        return pieces;
    }
    // With a delimiter at the end the last piece closes like the others, and an empty text gives
    // one empty piece. The text is a copy, so unlike GameUtils::split this leaves the caller's
    // string as it was.
    text += delimiter;
    size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        size_t p = text.find(delimiter, i);
        if (p != std::string::npos && p < n) {
            pieces.push_back(text.substr(i, p - i));
            // One less than the place behind the delimiter, because the loop adds it back. In
            // "a,,b" the second search starts right on a delimiter, so p equals i and an empty
            // piece is kept.
            i = p + delimiter.size() - 1;
        }
    }
    return pieces;
}

std::string LmHelper::splitEdges(const std::string& text, const std::string& openers, const std::string& closer)
{
    // openers is a set of single characters, of which the last in the text counts, while closer is
    // searched as a whole string behind it. "a(b)[c]" with openers "([" and closer "]" finds a = 4
    // and b = 6 and gives "c".
    size_t a = text.find_last_of(openers);
    if (a == std::string::npos) return std::string();
    size_t b = text.find(closer, a + 1);
    if (b == std::string::npos || b <= a) return std::string();
    return text.substr(a + 1, b - a - 1);
}

void LmHelper::addGuidanceToNode(engine::Node* node, const engine::Vec2& offset)
{
    if (!node) return;
    engine::Sprite* hand = engine::Sprite::create(kGuidancePicture);
    if (!hand) return;
    const engine::Size& area = node->getContentSize();
    const engine::Size& size = hand->getContentSize();
    hand->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // The centre lies half the picture's size inside the upper right corner of the node, so with a
    // zero offset the hand touches both edges from within.
    hand->setPosition(area.width - size.width / 2 + offset.x, area.height - size.height / 2 + offset.y);
    // removeGuidance finds the hand by this tag and removes one per call, so each add needs its
    // own removal.
    hand->setTag(kGuidanceTag);
    hand->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(1.0f, 1.2f), engine::ScaleTo::create(1.0f, 1.0f))));
    node->addChild(hand, kGuidanceZOrder);
}

void LmHelper::removeGuidance(engine::Node* node)
{
    if (!node) return;
    if (engine::Node* hand = node->getChildByTag(kGuidanceTag)) node->removeChild(hand, true);
}

std::string LmHelper::delayInvoked(float delay, const std::function<void()>& function, engine::Node* node)
{
    engine::Node* parent = node ? node : engine::Director::getInstance()->getRunningScene();
    if (parent) {
        // The delay runs on an empty child of its own, apart from the parent's other actions, and
        // is dropped if the parent goes first. With neither a node nor a running scene nothing is
        // scheduled.
        engine::Node* timer = engine::Node::create();
        parent->addChild(timer);
        timer->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(function),
                                                  engine::RemoveSelf::create(true)));
    }
    // The id is made for the return value alone; the timer node does not carry it.
    return randomUUID(false);
}

// Armature bones and skins

const char* const LmHelper::kSequenceEnd = "SequenceEnd";

namespace {

// The armature animation sequence of the whole game: names still to play and the one playing.
struct AnimationSequence {
    // The front is next; the name now playing has already been taken out.
    std::vector<std::string> pending;
    // Empty while no sequence is being followed.
    std::string current;
};

AnimationSequence& animationSequence()
{
    // The event callback of playSequence captures nothing and reaches its state through this
    // function.
    static AnimationSequence sequence;
    return sequence;
}

// The file's own blend and loop values.
const int kFileDuration = -1;
const int kFileLoop = -1;

} // namespace

void LmHelper::hideBone(engine::armature::Armature* armature, const std::string& boneName)
{
    if (!armature) {
        engine::log("Armature can not be nullptr!");
        return;
    }
    engine::armature::Bone* bone = armature->getBone(boneName);
    if (!bone) return;
    // The opacity is set while the bone still has this display selected; index -1 then selects
    // none.
    if (engine::Node* display = bone->getDisplayRenderNode()) display->setOpacity(0);
    bone->changeDisplayWithIndex(-1);
}

void LmHelper::showBone(engine::armature::Armature* armature, const std::string& boneName)
{
    if (!armature) {
        engine::log("Armature can not be nullptr!");
        return;
    }
    engine::armature::Bone* bone = armature->getBone(boneName);
    if (!bone) return;
    // The reverse order of hideBone: a display must be selected before its opacity can be raised.
    // A bone already showing some display keeps that one instead of going back to the first.
    if (bone->getDisplayManager()->getCurrentDisplayIndex() < 0) bone->changeDisplayWithIndex(0);
    if (engine::Node* display = bone->getDisplayRenderNode()) display->setOpacity(255);
}

void LmHelper::changeBoneSkin(engine::armature::Armature* armature, const std::string& boneName, engine::Sprite* sprite)
{
    if (!armature) {
        ENGINE_ASSERT(false, "The Armature is nullptr");
        return;
    }
    engine::armature::Bone* bone = armature->getBone(boneName);
    if (!bone) return;
    engine::armature::DisplayManager* displays = bone->getDisplayManager();
    if (displays->getDisplayCount() > 0) bone->changeDisplayWithIndex(0);
    // If the first display is already a skin, only its picture is exchanged and the skin itself
    // stays on the bone. Otherwise the sprite becomes the display at index 0.
    if (auto* skin = dynamic_cast<engine::armature::Skin*>(displays->getDisplay(0))) {
        if (sprite) skin->setSpriteFrame(sprite->getSpriteFrame());
        return;
    }
    // A null sprite changes no picture, but a bone with displays has been switched to its first
    // one by now.
    if (!sprite) return;
    if (bone->addDisplay(sprite, 0)) bone->changeDisplayWithIndex(0, true);
}

void LmHelper::changeBoneSkin(engine::armature::Armature* armature, const std::string& boneName,
                              const std::string& file)
{
    changeBoneSkin(armature, boneName, engine::Sprite::create(file));
}

void LmHelper::setBonesBlendFuncAlpha(engine::armature::Armature* armature)
{
    if (!armature) return;
    // This blend adds the source colour as it is, so it fits textures whose colours are already
    // multiplied by their alpha.
    for (engine::armature::Bone* bone : armature->getBones())
        bone->setBlendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
}

void LmHelper::changeSkinWithScale(engine::armature::Armature* armature, const std::string& boneName,
                                   engine::Node* node, float scale)
{
    if (!armature || !node) return;
    engine::armature::BoneData* data = armature->getArmatureData()->getBoneData(boneName);
    engine::armature::Bone* bone = armature->getBone(boneName);
    if (!data || !bone) return;
    const engine::armature::BoneTransform& setup = data->getSetup();
    // The scale is not applied to the node; it only sets the offset from the bone's setup
    // position. With x = 40, a scale of 0.5 gives 20 and a scale of 1 gives 0.
    node->setPosition(setup.x * (1.0f - scale), setup.y * (1.0f - scale));
    if (bone->addDisplay(node, 0)) bone->changeDisplayWithIndex(0, true);
}

void LmHelper::addBoneEvent(engine::Node* parent, engine::armature::Armature* armature, const std::string& boneName,
                            const NodeEventCallback& callback)
{
    engine::armature::Bone* bone = armature ? armature->getBone(boneName) : nullptr;
    if (!bone) {
        ENGINE_ASSERT(false, "The Bone is nullptr");
        return;
    }
    engine::Node* display = bone->getDisplayRenderNode();
    if (!display || !parent) {
        // Without a display there is nothing to touch.
        engine::log("LmHelper::addBoneEvent: %s has %s", boneName.c_str(),
                    display ? "no parent to go in" : "no display");
        return;
    }
    const engine::Size& size = display->getContentSize();
    // An empty node takes the touches in place of the display. It is placed once, where the
    // display is now, and does not follow the bone when the animation moves on.
    engine::Node* area = engine::Node::create();
    // The callback is handed this area, not the bone, and can tell by the name which bone was
    // touched.
    area->setName(boneName);
    area->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    area->setPosition(
        bone->getDisplayNodeToWorldTransform().transformPoint(engine::Vec2(size.width * 0.5f, size.height * 0.5f)));
    area->setContentSize(size);
    const engine::armature::BoneTransform& setup = bone->getBoneData()->getSetup();
    // The content size copied above is unscaled, so the bone's setup scale is applied to make the
    // area match. Scaling done by a running animation is not taken over.
    area->setScale(setup.scaleX, setup.scaleY);
    parent->addChild(area);
    setNodeEvent(area, false, callback, true);
}

bool LmHelper::isTouchInBone(engine::armature::Bone*, const engine::Vec2&)
{
    return false;
}

// Layouts and timelines

engine::ui::Widget* LmHelper::loadWidgetFromJson(const std::string& path)
{
    return engine::editor::LayoutReader::createWidget(path);
}

namespace {

// A layout's tree as loadCSB hands it out: laid out, and sized as its child of that name when given.
engine::Node* layOutRoot(engine::Node* root, const std::string& childName)
{
    if (!root) return nullptr;
    // The layout goes first, because it can change the size of the child that is copied to the
    // root below.
    engine::ui::Helper::doLayout(root);
    if (!childName.empty()) {
        if (engine::Node* child = LmHelper::findViewByName<engine::Node>(root, childName))
            root->setContentSize(child->getContentSize());
    }
    return root;
}

} // namespace

engine::Node* LmHelper::loadCSB(const std::string& path, const std::string& childName)
{
    return layOutRoot(engine::editor::LayoutReader::createNode(path), childName);
}

engine::editor::Timeline* LmHelper::getActionTimeLine(const std::string& path, engine::Node* node)
{
    engine::editor::Timeline* timeline = engine::editor::LayoutReader::createTimeline(path);
    // The timeline is attached but no animation is started, which is left to the caller. Without a
    // node it is returned unattached.
    if (timeline && node) node->runAction(timeline);
    return timeline;
}

engine::Node* LmHelper::loadRunCSBAction(const std::string& path, const std::string& animationName, bool loop,
                                         const CSBActionCallback& callback)
{
    // One read of the file for the tree and its timeline.
    engine::editor::LayoutReader::Layout layout = engine::editor::LayoutReader::createLayout(path);
    engine::Node* root = layOutRoot(layout.node, "");
    if (!root) return nullptr;
    engine::editor::Timeline* timeline = layout.timeline;
    // A file without a timeline still gives its tree, but then the callback is never called.
    if (!timeline) return root;
    // This has to precede runAction, or it would stop the timeline as well.
    root->stopAllActions();
    root->runAction(timeline);
    timeline->setLastFrameCallFunc([root, timeline, callback] {
        // Once only: a callback that sets another last-frame call keeps it.
        timeline->clearLastFrameCallFunc();
        if (callback) callback(root, timeline);
    });
    // Played last, so the last-frame call is already in place when the animation starts. A looping
    // animation still reports only the end of its first round.
    timeline->play(animationName, loop);
    return root;
}

void LmHelper::playSequence(engine::armature::Armature* armature, const std::vector<const char*>& names)
{
    AnimationSequence& sequence = animationSequence();
    // There is one queue for all armatures, so a new sequence drops what an earlier one had left,
    // even on another armature. Sequences must not overlap.
    sequence.pending.clear();
    for (const char* name : names) {
        // A null or the end marker closes the list wherever it stands, and names behind it are
        // ignored.
        if (!name || std::string(name) == kSequenceEnd) break;
        sequence.pending.push_back(name);
    }
    if (!armature || sequence.pending.empty()) {
        sequence.current.clear();
        return;
    }
    sequence.current = sequence.pending.front();
    sequence.pending.erase(sequence.pending.begin());
    armature->getAnimation()->setMovementEventCallFunc(
        [](engine::armature::Armature* owner, engine::armature::MovementEventType type, const std::string& movement) {
            AnimationSequence& running = animationSequence();
            engine::log("%s = %s, t = %d, size = %d", movement.c_str(), running.current.c_str(), static_cast<int>(type),
                        static_cast<int>(running.pending.size()));
            // While names are pending, only the completion of the current movement leads on; its
            // other events, and those of other movements, are passed over.
            if (movement == running.current && type == engine::armature::MovementEventType::Complete &&
                !running.pending.empty()) {
                running.current = running.pending.front();
                running.pending.erase(running.pending.begin());
                // The current name is set before the movement starts, so events raised by the
                // start are already compared with the new name.
                owner->getAnimation()->play(running.current, kFileDuration, kFileLoop);
            } else if (running.pending.empty()) {
                // Once the last name has been started nothing is pending, and the next event of
                // whatever kind ends the bookkeeping. The last movement plays on without it.
                owner->getAnimation()->setMovementEventCallFunc(nullptr);
                running.pending.clear();
                running.current.clear();
            }
        });
    armature->getAnimation()->play(sequence.current, kFileDuration, kFileLoop);
}

// Node and screen capture

namespace {

// What a screen capture changes on each node and puts back.
struct SavedPlacement {
    // A place function given to captureNodes may change only the properties listed here; others
    // would stay changed after the capture.
    engine::Node* node;
    float scaleX;
    float scaleY;
    bool ignoreAnchor;
    engine::Vec2 position;
    engine::Vec2 anchor;
};

// The factor that makes the visible area cover the size.
float coverFactor(const engine::Size& size)
{
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (visible.width <= 0.0f || visible.height <= 0.0f) return 1.0f;
    // The larger ratio wins: for a size of 1000 x 1000 and a visible area of 500 x 1000 it is
    // max(2, 1) = 2, so the area grows to 1000 x 2000 and overhangs in height.
    return std::max(size.width / visible.width, size.height / visible.height);
}

engine::RenderTexture* newCaptureTexture(const engine::Size& size, unsigned int depthStencil)
{
    // The fraction is cut off, so a side of 0.8 becomes 0 and is refused below.
    int width = static_cast<int>(size.width);
    int height = static_cast<int>(size.height);
    if (width <= 0 || height <= 0) {
        engine::log("LmHelper: nothing to capture in %d x %d", width, height);
        return nullptr;
    }
    return engine::RenderTexture::create(width, height, engine::RenderTexture::PixelFormat::RGBA8888, depthStencil);
}

} // namespace

engine::RenderTexture* LmHelper::captureNodes(const std::vector<engine::Node*>& nodes, const engine::Size& size,
                                              const std::function<void(engine::Node*)>& place)
{
    engine::RenderTexture* texture = newCaptureTexture(size, engine::RenderTexture::kDepth24Stencil8);
    if (!texture) return nullptr;
    std::vector<SavedPlacement> saved;
    for (engine::Node* node : nodes) {
        if (!node) continue;
        // Saved before the first change to the node. A node may appear only once in the list: a
        // second entry would save the placement made for the capture and restore that one last.
        saved.push_back({node, node->getScaleX(), node->getScaleY(), node->isIgnoreAnchorPointForPosition(),
                         node->getPosition(), node->getAnchorPoint()});
        // While the anchor is ignored, the position refers to the node's corner and the anchor
        // chosen by the place function would have no effect.
        node->setIgnoreAnchorPointForPosition(false);
        place(node);
    }
    texture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    // Drawn in list order, so later nodes cover earlier ones.
    for (const SavedPlacement& s : saved) s.node->visit();
    texture->end();
    // The visits only queue their drawing. Carrying it out now fills the texture before it is
    // handed out, not later in the frame.
    engine::Director::getInstance()->getRenderer()->executeQueuedCommands();
    for (const SavedPlacement& s : saved) {
        s.node->setScale(s.scaleX, s.scaleY);
        s.node->setIgnoreAnchorPointForPosition(s.ignoreAnchor);
        s.node->setPosition(s.position);
        s.node->setAnchorPoint(s.anchor);
    }
    texture->getTexture()->setAntiAliasTexParameters();
    return texture;
}

engine::RenderTexture* LmHelper::captureScreen(const std::vector<engine::Node*>& nodes, const engine::Size& size,
                                               bool unscaled)
{
    float scale = unscaled ? 1.0f : coverFactor(size);
    engine::Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    // Each node is scaled about its middle and set at the middle of the texture, so with nodes of
    // screen size the overhang is cut evenly on opposite sides. The scale replaces the node's own
    // during the capture.
    return captureNodes(nodes, size, [scale, centre](engine::Node* node) {
        node->setScale(scale);
        node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        node->setPosition(centre);
    });
}

engine::RenderTexture* LmHelper::captureScreenWithSize(const std::vector<engine::Node*>& nodes,
                                                       const engine::Size& size)
{
    float factor = coverFactor(size);
    // An empty size is refused (and logged) there.
    if (!(factor > 0.0f)) return newCaptureTexture(size, engine::RenderTexture::kDepth24Stencil8);
    // Here the texture shrinks instead of the nodes growing. A size of 1000 x 500 with a visible
    // area of 500 x 500 has factor 2: the texture is 500 x 250 and the offset (0, -125) cuts 125
    // off bottom and top.
    engine::Size textureSize(size.width / factor, size.height / factor);
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Vec2 offset((textureSize.width - visible.width) * 0.5f, (textureSize.height - visible.height) * 0.5f);
    return captureNodes(nodes, textureSize, [offset](engine::Node* node) {
        node->setAnchorPoint(engine::Vec2::ZERO);
        node->setPosition(offset);
    });
}

engine::RenderTexture* LmHelper::captureScreenWithSizeChange(const std::vector<engine::Node*>& nodes,
                                                             const engine::Size& size)
{
    // The lower left corners of node and texture coincide and the node keeps its scale, so what
    // exceeds the size is lost at the top and on the right.
    return captureNodes(nodes, size, [](engine::Node* node) {
        node->setAnchorPoint(engine::Vec2::ZERO);
        node->setPosition(engine::Vec2::ZERO);
    });
}

engine::RenderTexture* LmHelper::captureNodeImage(engine::Node* node, const engine::Vec2& offset)
{
    if (!node) return nullptr;
    const engine::Size& size = node->getContentSize();
    engine::RenderTexture* texture = newCaptureTexture(size, engine::RenderTexture::kDepth24Stencil8);
    if (!texture) return nullptr;
    engine::Vec2 position = node->getPosition();
    texture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    // The middle of the texture suits a node with a middle anchor; the offset makes up for another
    // one. A node of 100 x 60 anchored at its lower left corner needs (-50, -30).
    node->setPosition(size.width * 0.5f + offset.x, size.height * 0.5f + offset.y);
    node->visit();
    texture->end();
    engine::Director::getInstance()->getRenderer()->executeQueuedCommands();
    texture->getTexture()->setAntiAliasTexParameters();
    node->setPosition(position);
    return texture;
}

engine::Sprite* LmHelper::getScaleSprite(engine::Sprite* sprite, float scale)
{
    if (!sprite) {
        ENGINE_ASSERT(false, "");
        return nullptr;
    }
    // The sprite is moved to the texture's corner for the drawing, so position and anchor are kept
    // here and put back on both ways out below.
    engine::Vec2 anchor = sprite->getAnchorPoint();
    engine::Vec2 position = sprite->getPosition();
    sprite->setAnchorPoint(engine::Vec2::ZERO);
    sprite->setPosition(engine::Vec2::ZERO);
    sprite->setScale(scale);
    const engine::Size& size = sprite->getContentSize();
    // The texture has the scaled size, so 100 x 50 at 0.5 gives 50 x 25. A scale of zero or below
    // leaves no area and ends in null.
    engine::RenderTexture* texture = newCaptureTexture(engine::Size(size.width * scale, size.height * scale),
                                                       engine::RenderTexture::kDepthStencilNone);
    if (!texture) {
        sprite->setPosition(position);
        sprite->setAnchorPoint(anchor);
        return nullptr;
    }
    texture->begin();
    sprite->visit();
    texture->end();
    sprite->setPosition(position);
    sprite->setAnchorPoint(anchor);
    texture->getTexture()->setAntiAliasTexParameters();
    texture->getSprite()->setFlippedY(true);
    // Only the frame passes to the new sprite. A flip belongs to the sprite showing it, so the one
    // set above does not come along.
    engine::Sprite* scaled = engine::Sprite::createWithSpriteFrame(texture->getSprite()->getSpriteFrame());
    // The texture holds the picture bottom row first: shown upright like the render texture's own sprite.
    if (scaled) scaled->setFlippedY(true);
    return scaled;
}
