/*
 * Stamps only where a map of flat colours shows the chosen colour. The map is held twice: as a
 * sprite, whose texture the fragment shader samples, and as an image in memory, from which
 * getPixelColor reads the colour under a world point. Region and target settings reach the shader
 * as uniforms through the brush sprite, so its program must be installed before they are set.
 */
#include "Component/smearnode/SmearSegment.h"

#include "Component/smearnode/support/GLProgramUtility.h"
#include "Component/smearnode/support/SmearShaders.h"
#include "engine/base/Log.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"

using engine::Color4F;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

SmearSegment::SmearSegment() = default;

SmearSegment::~SmearSegment()
{
    engine::safeRelease(m_pSegmentSprite);
    engine::safeRelease(m_pSegmentImage);
}

SmearSegment* SmearSegment::createWithSegment(const std::string& segmentPath, const std::string& targetPath)
{
    return engine::createWith(new SmearSegment(), &SmearSegment::initWithSegment, segmentPath, targetPath);
}

bool SmearSegment::initWithSegment(const std::string& segmentPath, const std::string& targetPath)
{
    Sprite* target = Sprite::create(targetPath);
    if (!target) return false;
    // The canvas must be set up before the map: setSegment reads the target sprite's size and
    // binds through the brush sprite's program. A map that does not load still leaves creation
    // successful, with no region to paint.
    if (!init(target, Sprite::create())) return false;
    setSegment(segmentPath);
    return true;
}

void SmearSegment::setSegment(const std::string& path)
{
    Sprite* sprite = Sprite::create(path);
    // Sprite and image are both loaded before either member changes, so a failure cannot leave
    // them showing different maps.
    engine::Image* image = sprite ? engine::Image::createWithImageFile(path) : nullptr;
    if (!sprite || !image) {
        engine::log("SmearSegment::setSegment: \"%s\" gives no segment map; the old one stays", path.c_str());
        return;
    }
    const Size targetSize = m_pTargetSprite->getContentSize();
    sprite->setPosition(targetSize.width / 2, targetSize.height / 2);
    engine::safeAssign(m_pSegmentSprite, sprite);
    // Reads m_pSegmentSprite, so it must follow the assignment above.
    bindSegmentTexture();
    engine::safeAssign(m_pSegmentImage, image);
}

void SmearSegment::setSegmentColor(const Color4F& color)
{
    bindSegmentColor(color);
}

// The shader multiplies rgb by alpha itself, so the colour is passed straight: (1, 0, 0, 0.5)
// becomes (0.5, 0, 0, 0.5) there.
void SmearSegment::setTargetColor(const Color4F& color)
{
    GLProgramUtility::bindUniformVec4(m_pPaintSprite, "v_color_target", color);
    GLProgramUtility::bindUniformInt(m_pPaintSprite, "b_color_enable", 1);
}

void SmearSegment::setTargetColor(const engine::Color4B& color)
{
    setTargetColor(Color4F(color));
}

Sprite* SmearSegment::getSegment()
{
    return m_pSegmentSprite;
}

void SmearSegment::setSegment(Sprite* segment)
{
    // Held like the sprite made from a file: the canvas releases whichever it holds.
    engine::safeAssign(m_pSegmentSprite, segment);
}

void SmearSegment::setTarget(engine::Texture2D* texture)
{
    SmearNode::setTarget(texture);
    GLProgramUtility::bindUniformInt(m_pPaintSprite, "b_color_enable", 0);
}

void SmearSegment::initShader()
{
    installShader("SmearSegmentShaderName", SmearSegmentPositonTextureColor_frag);
}

void SmearSegment::bindSegmentTexture()
{
    engine::Texture2D* texture = m_pSegmentSprite ? m_pSegmentSprite->getTexture() : nullptr;
    if (!texture) return;
    // Linear filtering would mix neighbouring regions at their borders into colours that belong to
    // neither, and the shader's colour test would then fail or match wrongly.
    texture->setTexParameters({engine::Texture2D::kNearest, engine::Texture2D::kNearest,
                               engine::Texture2D::kClampToEdge, engine::Texture2D::kClampToEdge});
    const Size size = m_pSegmentSprite->getContentSize();
    // A size above zero also tells the shader that a map is present.
    GLProgramUtility::bindUniformVec2(m_pPaintSprite, "v_texSize_segment", Vec2(size.width, size.height));
    GLProgramUtility::bindUniformTexture(m_pPaintSprite, "s_texture_segment", texture);
}

void SmearSegment::bindSegmentColor(const Color4F& color)
{
    GLProgramUtility::bindUniformVec4(m_pPaintSprite, "v_color_segment", color);
}

Color4F SmearSegment::getPixelColor(const Vec2& point)
{
    if (!m_pSegmentImage) {
        engine::log("SmearSegment::getPixelColor: no segment map");
        return Color4F();
    }
    const Vec2 q = getSprite()->convertToNodeSpace(point);
    const int width = m_pSegmentImage->getWidth();
    const int height = m_pSegmentImage->getHeight();
    // Image rows run from the top, node space from the bottom: with height 100, q.y = 99.5 reads
    // row 0 and q.y = 0.5 reads row 99. The negated test below also turns away NaN.
    const float fromTop = static_cast<float>(height) - q.y;
    if (!(q.x >= 0.0f && q.x < width && fromTop >= 0.0f && fromTop < height)) {
        engine::log("SmearSegment::getPixelColor: (%g, %g) is off the segment map", q.x, q.y);
        return Color4F();
    }
    const int x = static_cast<int>(q.x);
    const int y = static_cast<int>(fromTop);
    const unsigned char* pixel = m_pSegmentImage->getData() + (static_cast<size_t>(y) * width + x) * 4;
    return Color4F(pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f);
}
