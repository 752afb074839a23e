#pragma once
// One key frame of a timeline track: its frame number, how it eases towards the next key frame, and the
// value it gives its track's property (or the event name it sends, on an event track).

#include <cstdint>
#include <string>

#include "editor/layout/Picture.h"
#include "editor/layout/Tween.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Node;

namespace editor {

class Track;

class Frame {
public:
    Frame() = default;
    explicit Frame(int index) : _index(index) {}

    // Frame number from 0 (60 frames a second at speed 1).
    int getFrameIndex() const { return _index; }
    void setFrameIndex(int index) { _index = index; }
    Tween getTween() const { return _tween; }
    void setTween(Tween tween) { _tween = tween; }

    // The value for the track's property: position and scale use the vector, rotation (degrees) the
    // number, opacity (0-255) the number, visibility the flag.
    const Vec2& getVec2() const { return _vec2; }
    void setVec2(const Vec2& value) { _vec2 = value; }
    float getNumber() const { return _number; }
    void setNumber(float value) { _number = value; }
    bool getFlag() const { return _flag; }
    void setFlag(bool value) { _flag = value; }
    const Color3B& getColor() const { return _color; }
    void setColor(const Color3B& value) { _color = value; }
    const Picture& getPicture() const { return _picture; }
    void setPicture(const Picture& value) { _picture = value; }
    // The name an event frame sends to the frame-event callback ("" on other tracks).
    const std::string& getEvent() const { return _event; }
    void setEvent(const std::string& name) { _event = name; }

    // The track holding the frame, and the node that track animates (null while the timeline runs on
    // nothing, or for an event track that names no node).
    Track* getTrack() const { return _track; }
    Node* getNode() const;

private:
    friend class Track;

    int _index = 0;
    Tween _tween = Tween::Linear;
    Vec2 _vec2;
    float _number = 0.0f;
    bool _flag = true;
    Color3B _color = Color3B::WHITE;
    Picture _picture;
    std::string _event;
    Track* _track = nullptr;
};

} // namespace editor
} // namespace engine
