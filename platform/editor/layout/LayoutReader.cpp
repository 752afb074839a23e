/*
 * Builds node trees and timelines from layout JSON. Each entry point parses a document once and
 * passes it to readDocumentNode or to TimelineReader. readNode picks a reader by the node's kind,
 * lets it create the node and read what only that kind has, then applies widget settings, common
 * settings, audio and extension data, and recurses into the children. Bad values are logged and
 * skipped, so one mistake costs a setting and not the whole layout. The layout pass for percent
 * sizes and pins runs once, on the finished tree.
 */
#include "editor/layout/LayoutReader.h"

#include "editor/layout/AudioComponent.h"
#include "editor/layout/ExtensionData.h"
#include "editor/layout/LayoutNodeInfo.h"
#include "editor/layout/Timeline.h"
#include "editor/layout/TimelineReader.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/UIWidgets.h"

namespace engine {
namespace editor {

using layout_json::Json;
namespace lj = layout_json;

namespace {

// Everything the per-kind readers need to log well.
struct ReadContext {
    // These are references, so a context must not outlive what it was made from. For a nested
    // object such as a button's title a second context is made with the same source and name, so
    // that its log lines still name the node.
    const Json& object;
    const std::string& source;
    const std::string& name;
};

void logBadValue(const ReadContext& context, const char* key)
{
    log("Layout: \"%s\": node \"%s\" has a bad \"%s\", ignored", context.source.c_str(), context.name.c_str(), key);
}

// Reads through a reader when the key is present; a value the reader refuses is logged.
template <class T, class Reader>
bool readOptional(const ReadContext& context, const char* key, T* out, Reader reader)
{
    // An absent key is normal and stays quiet; only a value that is there but refused is logged.
    // In both cases the output keeps its old value, which callers use to supply defaults.
    if (!lj::member(context.object, key)) return false;
    if (reader(context.object, key, out)) return true;
    logBadValue(context, key);
    return false;
}

bool readBool(const ReadContext& c, const char* key, bool* out)
{
    return readOptional(c, key, out, lj::readBool);
}
bool readInt(const ReadContext& c, const char* key, int* out)
{
    return readOptional(c, key, out, lj::readInt);
}
bool readFloat(const ReadContext& c, const char* key, float* out)
{
    return readOptional(c, key, out, lj::readFloat);
}
bool readString(const ReadContext& c, const char* key, std::string* out)
{
    return readOptional(c, key, out, lj::readString);
}
bool readVec2(const ReadContext& c, const char* key, Vec2* out)
{
    return readOptional(c, key, out, lj::readVec2);
}
bool readSize(const ReadContext& c, const char* key, Size* out)
{
    return readOptional(c, key, out, lj::readSize);
}
bool readColor(const ReadContext& c, const char* key, Color3B* out)
{
    return readOptional(c, key, out, lj::readColor);
}
bool readOpacity(const ReadContext& c, const char* key, uint8_t* out)
{
    return readOptional(c, key, out, lj::readOpacity);
}
bool readPicture(const ReadContext& c, const char* key, Picture* out)
{
    return readOptional(c, key, out, lj::readPicture);
}

// [r, g, b] (opaque) or [r, g, b, a].
bool readColor4(const ReadContext& c, const char* key, Color4B* out)
{
    // Two forms are accepted, so the value is looked up here and logged only after both have
    // failed.
    const Json* value = lj::member(c.object, key);
    if (!value) return false;
    Color3B rgb;
    if (lj::toColor(*value, &rgb)) {
        *out = Color4B(rgb, 255);
        return true;
    }
    if (value->is_array() && value->size() == 4) {
        // toColor takes exactly three entries, so the first three are copied into an array of
        // their own. With [255, 0, 0, 127.5] the color is red and alpha becomes 128.
        Json head = Json::array({(*value)[0], (*value)[1], (*value)[2]});
        float alpha;
        if (lj::toColor(head, &rgb) && lj::toFloat((*value)[3], &alpha) && alpha >= 0.0f && alpha <= 255.0f) {
            *out = Color4B(rgb, static_cast<uint8_t>(alpha + 0.5f));
            return true;
        }
    }
    logBadValue(c, key);
    return false;
}

// One of the names, by index; false (logged) for another value.
bool readChoice(const ReadContext& c, const char* key, std::initializer_list<const char*> names, int* out)
{
    // Callers cast the index straight to an enum, so the list of names must stand in the order of
    // the enum's values. The match is exact, including case.
    std::string value;
    if (!readString(c, key, &value)) return false;
    int index = 0;
    for (const char* name : names) {
        if (value == name) {
            *out = index;
            return true;
        }
        ++index;
    }
    // A value that is not a string was already logged by readString; this line is for a string
    // that is not among the names.
    logBadValue(c, key);
    return false;
}

// A widget picture: the file, or the frame after its sheet went into the sprite-frame cache.
bool readWidgetPicture(const ReadContext& c, const char* key, std::string* name, ui::TextureResType* type)
{
    Picture picture;
    // The name and type are written only on success. Callers leave their type variable unset and
    // may use it only after a true result.
    if (!readPicture(c, key, &picture)) return false;
    if (picture.isFrame()) {
        SpriteFrameCache* cache = SpriteFrameCache::getInstance();
        // Many widgets can name the same sheet, so it is added only when the cache does not have
        // it yet. A frame without a sheet relies on the cache already holding it.
        if (!picture.sheet.empty() && !cache->isSpriteFramesWithFileLoaded(picture.sheet)) {
            cache->addSpriteFramesWithFile(picture.sheet);
        }
        *name = picture.frame;
        *type = ui::TextureResType::PLIST;
    } else {
        *name = picture.file;
        *type = ui::TextureResType::LOCAL;
    }
    return true;
}

Node* readSprite(const ReadContext& c)
{
    Sprite* sprite = Sprite::create();
    Picture picture;
    // Without a usable picture the sprite stays as created, but it is still a sprite and gets its
    // other settings.
    if (readPicture(c, "picture", &picture)) picture.applyTo(sprite);
    bool flag = false;
    if (readBool(c, "flipX", &flag)) sprite->setFlippedX(flag);
    if (readBool(c, "flipY", &flag)) sprite->setFlippedY(flag);
    return sprite;
}

Node* readParticle(const ReadContext& c)
{
    std::string file;
    // A particle node that cannot be made becomes a plain node and not null, because null would
    // make readNode drop its children along with it.
    if (!readString(c, "file", &file) || file.empty()) {
        log("Layout: \"%s\": particle node \"%s\" names no file, read as a plain node", c.source.c_str(),
            c.name.c_str());
        return Node::create();
    }
    ParticleSystem* system = ParticleSystem::create(file);
    if (!system) {
        log("Layout: \"%s\": particle node \"%s\" could not load \"%s\", read as a plain node", c.source.c_str(),
            c.name.c_str(), file.c_str());
        return Node::create();
    }
    return system;
}

Node* readButton(const ReadContext& c)
{
    ui::Button* button = ui::Button::create();
    std::string name;
    ui::TextureResType type;
    if (readWidgetPicture(c, "normal", &name, &type)) button->loadTextureNormal(name, type);
    if (readWidgetPicture(c, "pressed", &name, &type)) button->loadTexturePressed(name, type);
    if (readWidgetPicture(c, "disabled", &name, &type)) button->loadTextureDisabled(name, type);
    bool zoom = false;
    if (readBool(c, "pressZoom", &zoom)) button->setPressedActionEnabled(zoom);
    float zoomScale = 0.0f;
    if (readFloat(c, "zoomScale", &zoomScale)) button->setZoomScale(zoomScale);
    // The title's settings sit in an object of their own, read through a nested context. Each one
    // is optional and leaves the button's default when absent.
    if (const Json* title = lj::member(c.object, "title")) {
        ReadContext t{*title, c.source, c.name};
        std::string text;
        if (readString(t, "font", &text)) button->setTitleFontName(text);
        float size = 0.0f;
        // A size of zero or less is passed over without a log line, and the font size stays at its
        // default.
        if (readFloat(t, "fontSize", &size) && size > 0.0f) button->setTitleFontSize(size);
        Color3B color;
        if (readColor(t, "color", &color)) button->setTitleColor(color);
        if (readString(t, "text", &text)) button->setTitleText(text);
    }
    return button;
}

Node* readCheckBox(const ReadContext& c)
{
    ui::CheckBox* box = ui::CheckBox::create();
    std::string name;
    ui::TextureResType type;
    // Each picture is optional and loaded by itself, so the same name and type variables serve for
    // all of them in turn.
    if (readWidgetPicture(c, "background", &name, &type)) box->loadTextureBackGround(name, type);
    if (readWidgetPicture(c, "backgroundSelected", &name, &type)) box->loadTextureBackGroundSelected(name, type);
    if (readWidgetPicture(c, "cross", &name, &type)) box->loadTextureFrontCross(name, type);
    if (readWidgetPicture(c, "backgroundDisabled", &name, &type)) box->loadTextureBackGroundDisabled(name, type);
    if (readWidgetPicture(c, "crossDisabled", &name, &type)) box->loadTextureFrontCrossDisabled(name, type);
    bool selected = false;
    if (readBool(c, "selected", &selected)) box->setSelected(selected);
    return box;
}

Node* readSlider(const ReadContext& c)
{
    ui::Slider* slider = ui::Slider::create();
    std::string name;
    ui::TextureResType type;
    if (readWidgetPicture(c, "bar", &name, &type)) slider->loadBarTexture(name, type);
    if (readWidgetPicture(c, "progressBar", &name, &type)) slider->loadProgressBarTexture(name, type);
    if (readWidgetPicture(c, "ball", &name, &type)) slider->loadBallTextureNormal(name, type);
    if (readWidgetPicture(c, "ballPressed", &name, &type)) slider->loadBallTexturePressed(name, type);
    if (readWidgetPicture(c, "ballDisabled", &name, &type)) slider->loadBallTextureDisabled(name, type);
    int value = 0;
    // The maximum is set before the percent, so the slider already has the range from the file
    // when its value arrives.
    if (readInt(c, "maxPercent", &value)) slider->setMaxPercent(value);
    if (readInt(c, "percent", &value)) slider->setPercent(value);
    return slider;
}

bool readHAlign(const ReadContext& c, TextHAlignment* out)
{
    int index = 0;
    // "center" is index 1 and so becomes the TextHAlignment with value 1; reordering either the
    // names or the enum would silently change existing layouts.
    if (!readChoice(c, "hAlign", {"left", "center", "right"}, &index)) return false;
    *out = static_cast<TextHAlignment>(index);
    return true;
}

bool readVAlign(const ReadContext& c, TextVAlignment* out)
{
    int index = 0;
    // Same rule as in readHAlign: "bottom" is index 2 and is cast to the TextVAlignment with value
    // 2.
    if (!readChoice(c, "vAlign", {"top", "center", "bottom"}, &index)) return false;
    *out = static_cast<TextVAlignment>(index);
    return true;
}

Node* readText(const ReadContext& c)
{
    ui::Text* text = ui::Text::create();
    std::string value;
    if (readString(c, "font", &value)) text->setFontName(value);
    float size = 0.0f;
    if (readFloat(c, "fontSize", &size) && size > 0.0f) text->setFontSize(size);
    Color4B color;
    if (readColor4(c, "textColor", &color)) text->setTextColor(color);
    // Left unset on purpose: it is read only after readHAlign has returned true and filled it. The
    // vertical alignment below works the same way.
    TextHAlignment hAlign;
    if (readHAlign(c, &hAlign)) text->setTextHorizontalAlignment(hAlign);
    TextVAlignment vAlign;
    if (readVAlign(c, &vAlign)) text->setTextVerticalAlignment(vAlign);
    Size area;
    if (readSize(c, "areaSize", &area)) text->setTextAreaSize(area);
    if (const Json* outline = lj::member(c.object, "outline")) {
        ReadContext o{*outline, c.source, c.name};
        // The color falls back to black, but the size has no usable default: an outline without a
        // size above 0 is not drawn at all.
        Color4B outlineColor = Color4B::BLACK;
        float outlineSize = 0.0f;
        readColor4(o, "color", &outlineColor);
        if (readFloat(o, "size", &outlineSize) && outlineSize > 0.0f) text->enableOutline(outlineColor, outlineSize);
    }
    if (readString(c, "text", &value)) text->setString(value);
    return text;
}

Node* readTextField(const ReadContext& c)
{
    ui::TextField* field = ui::TextField::create();
    std::string value;
    if (readString(c, "font", &value)) field->setFontName(value);
    float size = 0.0f;
    if (readFloat(c, "fontSize", &size) && size > 0.0f) field->setFontSize(size);
    Color4B color;
    if (readColor4(c, "textColor", &color)) field->setTextColor(color);
    if (readColor4(c, "placeholderColor", &color)) field->setPlaceHolderColor(color);
    TextHAlignment hAlign;
    if (readHAlign(c, &hAlign)) field->setTextHorizontalAlignment(hAlign);
    TextVAlignment vAlign;
    if (readVAlign(c, &vAlign)) field->setTextVerticalAlignment(vAlign);
    if (readString(c, "placeholder", &value)) field->setPlaceHolder(value);
    int maxLength = 0;
    if (readInt(c, "maxLength", &maxLength)) {
        // The limit is switched on only together with a usable length. Zero or a negative number
        // is logged and leaves the field's limit untouched.
        if (maxLength > 0) {
            field->setMaxLengthEnabled(true);
            field->setMaxLength(maxLength);
        } else {
            logBadValue(c, "maxLength");
        }
    }
    bool password = false;
    if (readBool(c, "password", &password)) field->setPasswordEnabled(password);
    // An empty string is skipped, so the field keeps the password character it already has.
    if (readString(c, "passwordCharacter", &value) && !value.empty()) field->setPasswordStyleText(value);
    if (readString(c, "text", &value)) field->setString(value);
    return field;
}

Node* readTextAtlas(const ReadContext& c)
{
    ui::TextAtlas* atlas = ui::TextAtlas::create();
    std::string text;
    std::string charMap;
    // The character map starts at "0" unless the file says otherwise, which suits a strip of
    // digits.
    std::string start = "0";
    int width = 0;
    int height = 0;
    readString(c, "text", &text);
    readString(c, "startCharacter", &start);
    // setProperty needs all of these at once, so one missing or non-positive value skips the
    // character map as a whole. The text is still set, so it is not lost.
    if (readString(c, "charMap", &charMap) && readInt(c, "itemWidth", &width) && readInt(c, "itemHeight", &height) &&
        width > 0 && height > 0 && !start.empty()) {
        atlas->setProperty(text, charMap, width, height, start);
    } else {
        log("Layout: \"%s\": text atlas \"%s\" needs a charMap, itemWidth and itemHeight", c.source.c_str(),
            c.name.c_str());
        atlas->setString(text);
    }
    return atlas;
}

Node* readImageView(const ReadContext& c)
{
    ui::ImageView* view = ui::ImageView::create();
    std::string name;
    ui::TextureResType type;
    if (readWidgetPicture(c, "picture", &name, &type)) view->loadTexture(name, type);
    return view;
}

Node* readLoadingBar(const ReadContext& c)
{
    ui::LoadingBar* bar = ui::LoadingBar::create();
    std::string name;
    ui::TextureResType type;
    if (readWidgetPicture(c, "picture", &name, &type)) bar->loadTexture(name, type);
    int direction = 0;
    // "left" is 0 and "right" is 1, cast to the bar's Direction; without the key the bar keeps its
    // own direction.
    if (readChoice(c, "direction", {"left", "right"}, &direction)) {
        bar->setDirection(static_cast<ui::LoadingBar::Direction>(direction));
    }
    float percent = 0.0f;
    if (readFloat(c, "percent", &percent)) bar->setPercent(percent);
    return bar;
}

// Background and clipping, shared by panels, scroll views and page views.
void readPanelLook(const ReadContext& c, ui::Layout* panel)
{
    Color3B color;
    // The color type is set along with the color, so a file that gives only an opacity does not
    // turn on a solid background.
    if (readColor(c, "backgroundColor", &color)) {
        panel->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
        panel->setBackGroundColor(color);
    }
    // Read after the solid color, so a valid gradient wins when a file gives both. If the gradient
    // is refused, the solid color set above stays.
    if (const Json* gradient = lj::member(c.object, "backgroundGradient")) {
        ReadContext g{*gradient, c.source, c.name};
        Color3B start;
        Color3B end;
        // A gradient needs both ends. When one is missing or bad, the gradient as a whole is
        // logged as bad, and its vector is not read either.
        if (readColor(g, "start", &start) && readColor(g, "end", &end)) {
            panel->setBackGroundColorType(ui::Layout::BackGroundColorType::GRADIENT);
            panel->setBackGroundColor(start, end);
            Vec2 vector;
            if (readVec2(g, "vector", &vector)) panel->setBackGroundColorVector(vector);
        } else {
            logBadValue(c, "backgroundGradient");
        }
    }
    uint8_t opacity = 255;
    if (readOpacity(c, "backgroundOpacity", &opacity)) panel->setBackGroundColorOpacity(opacity);
    std::string name;
    ui::TextureResType type;
    if (readWidgetPicture(c, "backgroundPicture", &name, &type)) panel->setBackGroundImage(name, type);
    bool clipping = false;
    if (readBool(c, "clipping", &clipping)) panel->setClippingEnabled(clipping);
}

Node* readPanel(const ReadContext& c)
{
    ui::Layout* panel = ui::Layout::create();
    readPanelLook(c, panel);
    return panel;
}

Node* readScrollView(const ReadContext& c)
{
    ui::ScrollView* view = ui::ScrollView::create();
    readPanelLook(c, view);
    int direction = 0;
    // Indexes 0 to 3 are cast to ScrollView::Direction, so "both" stands for value 3.
    if (readChoice(c, "direction", {"none", "vertical", "horizontal", "both"}, &direction)) {
        view->setDirection(static_cast<ui::ScrollView::Direction>(direction));
    }
    bool flag = false;
    if (readBool(c, "bounce", &flag)) view->setBounceEnabled(flag);
    if (readBool(c, "inertia", &flag)) view->setInertiaScrollEnabled(flag);
    if (readBool(c, "scrollBar", &flag)) view->setScrollBarEnabled(flag);
    return view;
}

Node* readPageView(const ReadContext& c)
{
    ui::PageView* view = ui::PageView::create();
    readPanelLook(c, view);
    int direction = 0;
    // This list differs from the scroll view's: here "horizontal" is 0 and "vertical" is 1, as the
    // cast to PageView::Direction expects.
    if (readChoice(c, "direction", {"horizontal", "vertical"}, &direction)) {
        view->setDirection(static_cast<ui::PageView::Direction>(direction));
    }
    float threshold = 0.0f;
    if (readFloat(c, "scrollThreshold", &threshold)) {
        // The custom threshold is turned on only after a positive value was stored; otherwise the
        // page view goes on using its own.
        if (threshold > 0.0f) {
            view->setCustomScrollThreshold(threshold);
            view->setUsingCustomScrollThreshold(true);
        } else {
            logBadValue(c, "scrollThreshold");
        }
    }
    return view;
}

// One row of the table below: the name a file uses in "kind" and the function that creates such a
// node. The function reads only what is special to the kind; readNode applies the rest. A new kind
// needs just a reader and a row.
struct Kind {
    const char* name;
    Node* (*read)(const ReadContext&);
    // Takes touches unless the file says otherwise.
    bool touchByDefault;
};

Node* readPlainNode(const ReadContext&)
{
    return Node::create();
}

// "Node" must stay the first row, because readNode falls back to kKinds[0] for an unknown kind.
// "Panel" and "Layout" are two names for the same reader.
const Kind kKinds[] = {
    {"Node", readPlainNode, false},      {"Sprite", readSprite, false},         {"Particle", readParticle, false},
    {"Button", readButton, true},        {"CheckBox", readCheckBox, true},      {"Slider", readSlider, true},
    {"Text", readText, false},           {"TextField", readTextField, true},    {"TextAtlas", readTextAtlas, false},
    {"ImageView", readImageView, false}, {"LoadingBar", readLoadingBar, false}, {"Panel", readPanel, false},
    {"Layout", readPanel, false},        {"ScrollView", readScrollView, true},  {"PageView", readPageView, true},
};

const Kind* findKind(const std::string& name)
{
    // Names must match exactly, so "sprite" does not find "Sprite". Null tells readNode to log the
    // name and fall back.
    for (const Kind& kind : kKinds) {
        if (name == kind.name) return &kind;
    }
    return nullptr;
}

// Touch, look and layout settings of every widget.
void readWidgetSettings(const ReadContext& c, ui::Widget* widget, const Kind& kind)
{
    // Unlike the settings below, touch is set on every widget, from the file or else from the
    // kind's default. A button without the key takes touches, a text does not.
    bool flag = kind.touchByDefault;
    readBool(c, "touchEnabled", &flag);
    widget->setTouchEnabled(flag);
    if (readBool(c, "enabled", &flag)) widget->setEnabled(flag);
    if (readBool(c, "bright", &flag)) widget->setBright(flag);
    if (readBool(c, "swallowTouches", &flag)) widget->setSwallowTouches(flag);
    if (readBool(c, "propagateTouches", &flag)) widget->setPropagateTouchEvents(flag);

    Vec2 percent;
    // This only stores the percentages and switches the type. The real size is worked out by the
    // layout pass in readDocumentNode, once the parents have their sizes.
    if (readVec2(c, "sizePercent", &percent)) {
        widget->setSizeType(ui::SizeType::PERCENT);
        widget->setSizePercent(percent);
    }
    if (readVec2(c, "positionPercent", &percent)) {
        widget->setPositionType(ui::PositionType::PERCENT);
        widget->setPositionPercent(percent);
    }

    const Json* margin = lj::member(c.object, "margin");
    const Json* pin = lj::member(c.object, "pin");
    // Margin and pins share one layout parameter, so it is created when either is present and
    // attached once, after both were read.
    if (margin || pin) {
        ui::LayoutParameter* parameter = ui::LayoutParameter::create();
        if (margin) {
            ReadContext m{*margin, c.source, c.name};
            // Sides the file leaves out keep the values a new Margin has.
            ui::Margin value;
            readFloat(m, "left", &value.left);
            readFloat(m, "top", &value.top);
            readFloat(m, "right", &value.right);
            readFloat(m, "bottom", &value.bottom);
            parameter->setMargin(value);
        }
        if (pin) {
            ReadContext p{*pin, c.source, c.name};
            int choice = 0;
            // Read from the nested object, so a bad name is logged as "horizontal" and leaves that
            // pin unset, while the vertical one is still read.
            if (readChoice(p, "horizontal", {"none", "left", "right", "both"}, &choice)) {
                parameter->setHorizontalPin(static_cast<ui::HorizontalPin>(choice));
            }
            if (readChoice(p, "vertical", {"none", "top", "bottom", "both"}, &choice)) {
                parameter->setVerticalPin(static_cast<ui::VerticalPin>(choice));
            }
        }
        widget->setLayoutParameter(parameter);
    }
}

void readAudio(const ReadContext& c, Node* node)
{
    const Json* audio = lj::member(c.object, "audio");
    if (!audio) return;
    ReadContext a{*audio, c.source, c.name};
    std::string file;
    // The file is checked before the component is created, so a node never gets an audio component
    // with nothing to play.
    if (!readString(a, "file", &file) || file.empty()) {
        log("Layout: \"%s\": node \"%s\" has audio without a file, ignored", c.source.c_str(), c.name.c_str());
        return;
    }
    AudioComponent* component = AudioComponent::create();
    // The component is called after its node unless the file names it, so readNode has to set the
    // node's name before calling readAudio.
    std::string name = node->getName();
    readString(a, "name", &name);
    component->setName(name);
    component->setFile(file);
    bool flag = false;
    if (readBool(a, "loop", &flag)) component->setLoop(flag);
    if (readBool(a, "playOnEnter", &flag)) component->setPlayOnEnter(flag);
    float volume = 1.0f;
    if (readFloat(a, "volume", &volume)) component->setVolume(volume);
    node->addComponent(component);
}

void readExtensionData(const ReadContext& c, Node* node)
{
    const Json* data = lj::member(c.object, "extensionData");
    if (!data) return;
    ReadContext d{*data, c.source, c.name};
    std::string text;
    // The component is added whenever "extensionData" is present, with an empty text if the
    // property is missing or not a string.
    readString(d, "customProperty", &text);
    ExtensionData* component = ExtensionData::create();
    component->setCustomProperty(text);
    node->addComponent(component);
}

// Geometry and looks every node has. Sizes: a widget given one keeps it (its picture is stretched);
// sprites and particle systems take their picture's.
void readNodeSettings(const ReadContext& c, Node* node)
{
    int tag = 0;
    if (readInt(c, "tag", &tag)) node->setTag(tag);
    int actionTag = 0;
    if (readInt(c, "actionTag", &actionTag)) {
        // Negative tags are refused because -1 is kNoActionTag: a node given that number would
        // look like one without a tag.
        if (actionTag >= 0) {
            LayoutNodeInfo::setActionTag(node, actionTag);
        } else {
            logBadValue(c, "actionTag");
        }
    }
    // Fading a group in the editor fades what is in it.
    bool flag = true;
    // Set on every node, with true as the default; the color cascade below is touched only when
    // the file gives it.
    readBool(c, "cascadeOpacity", &flag);
    node->setCascadeOpacityEnabled(flag);
    flag = false;
    if (readBool(c, "cascadeColor", &flag)) node->setCascadeColorEnabled(flag);

    Vec2 vec;
    if (readVec2(c, "anchor", &vec)) node->setAnchorPoint(vec);
    Size size;
    if (readSize(c, "size", &size)) {
        if (auto* widget = dynamic_cast<ui::Widget*>(node)) {
            // Has to be turned off for the given size to hold; otherwise the widget would go on
            // taking its size from its content.
            widget->ignoreContentAdaptWithSize(false);
            widget->setContentSize(size);
        } else if (!dynamic_cast<Sprite*>(node) && !dynamic_cast<ParticleSystem*>(node)) {
            node->setContentSize(size);
        }
    }
    if (readVec2(c, "position", &vec)) node->setPosition(vec);
    // Either a number or a pair is accepted here: 0.5 shrinks both axes, [2, 1] stretches only the
    // width.
    if (lj::member(c.object, "scale")) {
        if (lj::readScale(c.object, "scale", &vec)) {
            node->setScale(vec.x, vec.y);
        } else {
            logBadValue(c, "scale");
        }
    }
    float rotation = 0.0f;
    if (readFloat(c, "rotation", &rotation)) node->setRotation(rotation);
    if (readBool(c, "visible", &flag)) node->setVisible(flag);
    uint8_t opacity = 255;
    if (readOpacity(c, "opacity", &opacity)) node->setOpacity(opacity);
    Color3B color;
    if (readColor(c, "color", &color)) node->setColor(color);
    int z = 0;
    // addChildNode passes this order on when it attaches the node, so it has to be set before
    // then.
    if (readInt(c, "z", &z)) node->setLocalZOrder(z);
}

void addChildNode(Node* parent, Node* child)
{
    // A page view takes panels and other ui::Layout children as pages. A child of another type,
    // such as a sprite, is attached as an ordinary child.
    if (auto* pages = dynamic_cast<ui::PageView*>(parent)) {
        if (auto* page = dynamic_cast<ui::Layout*>(child)) {
            pages->addPage(page);
            return;
        }
    }
    parent->addChild(child, child->getLocalZOrder());
}

} // namespace

// Reads one node and, by recursion, all below it. Null means that nothing could be made of this
// entry; the parent then skips it and goes on with its siblings.
Node* LayoutReader::readNode(const Json& object, const std::string& source, int depth)
{
    if (!object.is_object()) {
        log("Layout: \"%s\": a node is not an object, skipped", source.c_str());
        return nullptr;
    }
    std::string name;
    // Read directly and not through a context, because the context needs the name first. A name of
    // the wrong type therefore just stays empty.
    lj::readString(object, "name", &name);
    ReadContext context{object, source, name};

    // A missing "kind" means a plain node. One that is not a string is logged and also ends up as
    // "Node".
    std::string kindName = "Node";
    readString(context, "kind", &kindName);
    const Kind* kind = findKind(kindName);
    if (!kind) {
        log("Layout: \"%s\": node \"%s\" has unknown kind \"%s\", read as a plain node", source.c_str(), name.c_str(),
            kindName.c_str());
        kind = &kKinds[0];
    }

    Node* node = kind->read(context);
    if (!node) return nullptr;
    node->setName(name);
    // The cast decides by the object that was really made, so a particle that fell back to a plain
    // node skips the widget settings.
    if (auto* widget = dynamic_cast<ui::Widget*>(node)) readWidgetSettings(context, widget, *kind);
    readNodeSettings(context, node);
    // Comes after readNodeSettings, so the view already has its own size from the file when the
    // inner size is set.
    if (auto* view = dynamic_cast<ui::ScrollView*>(node)) {
        Size inner;
        if (readSize(context, "innerSize", &inner)) view->setInnerContainerSize(inner);
    }
    readAudio(context, node);
    readExtensionData(context, node);

    const Json* children = lj::member(object, "children");
    if (!children) return node;
    if (!children->is_array()) {
        logBadValue(context, "children");
        return node;
    }
    // Limits the recursion, so a very deeply nested file cannot exhaust the stack. A node at depth
    // kMaxDepth is still read, but its children are left out.
    if (depth + 1 > kMaxDepth) {
        log("Layout: \"%s\": children of \"%s\" nest deeper than %d, left out", source.c_str(), name.c_str(),
            kMaxDepth);
        return node;
    }
    for (const Json& entry : *children) {
        // Each child is complete, with its own children attached, before it joins its parent. File
        // order is kept among the calls.
        if (Node* child = readNode(entry, source, depth + 1)) addChildNode(node, child);
    }
    // The inner position waits until the children are in place, unlike the inner size, which is
    // set before them. A view without a "children" array returned earlier and does not reach this.
    if (auto* view = dynamic_cast<ui::ScrollView*>(node)) {
        Vec2 inner;
        if (readVec2(context, "innerPosition", &inner)) view->setInnerContainerPosition(inner);
    }
    return node;
}

Node* LayoutReader::readDocumentNode(const Json& document, const std::string& source)
{
    // Only the "node" member matters here. The layout pass below runs at the root and not in
    // readNode, since percentages and pins depend on parents that are complete only when the whole
    // tree is read.
    const Json* root = lj::member(document, "node");
    if (!root) {
        log("Layout: \"%s\" holds no root node", source.c_str());
        return nullptr;
    }
    Node* node = readNode(*root, source);
    if (!node) return nullptr;
    // Percent sizes and positions and pinned margins, for the sizes the file gives.
    ui::Helper::doLayout(node);
    return node;
}

Node* LayoutReader::createNode(const std::string& path)
{
    // The document is needed only while the nodes are being built, so it can go when this returns.
    Json document;
    if (!lj::readDocument(path, &document)) return nullptr;
    return readDocumentNode(document, path);
}

// Same path as createNode without the file access; the source is only a label for the log lines.
Node* LayoutReader::createNodeFromString(const std::string& text, const std::string& source)
{
    Json document;
    if (!lj::parseDocument(text, source, &document)) return nullptr;
    return readDocumentNode(document, source);
}

ui::Widget* LayoutReader::createWidget(const std::string& path)
{
    Node* node = createNode(path);
    if (!node) return nullptr;
    // The type is known only once the tree is built. A file whose root is, say, a "Sprite" loads
    // well but gives null here, with a log line to tell it from a missing file.
    auto* widget = dynamic_cast<ui::Widget*>(node);
    if (!widget) log("Layout: the root of \"%s\" is not a widget", path.c_str());
    return widget;
}

// Reads just the animation part: the node tree is not built, so a document without a "node" is
// fine here.
Timeline* LayoutReader::createTimeline(const std::string& path)
{
    Json document;
    if (!lj::readDocument(path, &document)) return nullptr;
    return TimelineReader::readTimeline(document, path);
}

// Parses the file once for both results, where createNode and createTimeline would each read it
// again. The two are independent: a document without a root node can still give a timeline.
// Callers must check each for null, and an unreadable file returns the layout as it was
// constructed.
LayoutReader::Layout LayoutReader::createLayout(const std::string& path)
{
    Layout layout;
    Json document;
    if (!lj::readDocument(path, &document)) return layout;
    layout.node = readDocumentNode(document, path);
    layout.timeline = TimelineReader::readTimeline(document, path);
    return layout;
}

Timeline* LayoutReader::createTimelineFromString(const std::string& text, const std::string& source)
{
    // A parse failure is already logged by parseDocument, so null is returned without a second
    // message.
    Json document;
    if (!lj::parseDocument(text, source, &document)) return nullptr;
    return TimelineReader::readTimeline(document, source);
}

} // namespace editor
} // namespace engine
