#pragma once
// A smear canvas that paints only where a segment map (a picture of flat colour regions lying over the
// target, pixel for pixel) has the chosen colour. It always paints; it has no erasing.

#include <string>

#include "Component/smearnode/SmearNode.h"
#include "engine/base/Color.h"

namespace engine {
class Image;
}

class SmearSegment : public SmearNode {
public:
    // Null when the target does not load or the canvas cannot be made.
    static SmearSegment* createWithSegment(const std::string& segmentPath, const std::string& targetPath);

    // The canvas of the target picture with an empty brush, then the segment map.
    virtual bool initWithSegment(const std::string& segmentPath, const std::string& targetPath);
    // The segment map from a file (point sampled, clamped); a file that does not load changes nothing.
    virtual void setSegment(const std::string& path);
    // The region painted: the colour it has in the segment map (straight, 0-1).
    virtual void setSegmentColor(const engine::Color4F& color);
    // Later stamps paint this colour instead of the target picture (0-1, or 0-255 below).
    virtual void setTargetColor(const engine::Color4F& color);
    virtual void setTargetColor(const engine::Color4B& color);
    virtual engine::Sprite* getSegment();
    // Replaces the segment sprite held (the shader keeps the map last bound).
    virtual void setSegment(engine::Sprite* segment);

    // Also switches a colour target back to the picture, even when the picture is the one shown.
    void setTarget(engine::Texture2D* texture) override;
    using SmearNode::setTarget;
    void initShader() override;

    void bindSegmentTexture();
    void bindSegmentColor(const engine::Color4F& color);
    // The segment map's colour under a world point (0-1); transparent black (logged) off the map.
    engine::Color4F getPixelColor(const engine::Vec2& point);

protected:
    SmearSegment();
    ~SmearSegment() override;

    engine::Image* m_pSegmentImage = nullptr;
    engine::Sprite* m_pSegmentSprite = nullptr;
};
