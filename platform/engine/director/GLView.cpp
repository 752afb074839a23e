/*
 * Maps between a frame measured in pixels and a design resolution measured in points. The frame
 * size, design size and resolution policy set the scale factors and the viewport rectangle; the
 * visible area, the point conversions and the GL viewport are then worked out from those shared
 * values. Touches come in as screen pixels, are converted to design points and go on to
 * dispatchTouches. When this view is the director's, a size change also makes the director rebuild
 * its projection.
 */
#include "engine/director/GLView.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventTouch.h"
#include "engine/events/TouchInput.h"
#include "engine/renderer/ClipStack.h"
#include "engine/renderer/Renderer.h"

namespace engine {

GLView::GLView() = default;

GLView::~GLView() = default;

GLView* GLView::create(const std::string& name)
{
    return engine::createWith(new GLView(), &GLView::initWithName, name);
}

bool GLView::initWithName(const std::string& name)
{
    _viewName = name;
    return true;
}

// Until a design resolution is set, the design size follows the frame at scale 1, so one point is
// one pixel. Afterwards the design size stays fixed and a new frame size changes only the scales
// and the viewport.
void GLView::setFrameSize(float width, float height)
{
    if (width < 0 || height < 0) {
        log("GLView::setFrameSize: negative size %g x %g ignored", width, height);
        return;
    }
    _frameSize = Size(width, height);
    if (!_designResolutionSet) {
        _designResolutionSize = _frameSize;
        _scaleX = _scaleY = 1.0f;
        _viewPortRect = Rect(0, 0, width, height);
    } else {
        updateDesignResolution();
    }
    Director* director = Director::getInstance();
    // The director takes the sizes from its own view, so a view not installed there has nothing to
    // rebuild yet; setOpenGLView does it on installation.
    if (director->getOpenGLView() == this) director->updateProjection();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width <= 0 || height <= 0) {
        log("GLView::setDesignResolutionSize: invalid size %g x %g ignored", width, height);
        return;
    }
    _designResolutionSize = Size(width, height);
    _resolutionPolicy = policy;
    _designResolutionSet = true;
    updateDesignResolution();
    Director* director = Director::getInstance();
    if (director->getOpenGLView() == this) director->updateProjection();
}

// With a 960 x 640 design in a 1920 x 1080 frame the ratios are 2 and 1.6875. NO_BORDER takes 2,
// giving a 1920 x 1280 viewport at y -100; SHOW_ALL takes 1.6875, giving 1620 x 1080 at x 150.
void GLView::updateDesignResolution()
{
    const Size& design = _designResolutionSize;
    if (design.width <= 0 || design.height <= 0) return;
    float ratioX = _frameSize.width / design.width;
    float ratioY = _frameSize.height / design.height;
    switch (_resolutionPolicy) {
    case ResolutionPolicy::EXACT_FIT:
        _scaleX = ratioX;
        _scaleY = ratioY;
        break;
    case ResolutionPolicy::NO_BORDER:
        _scaleX = _scaleY = std::max(ratioX, ratioY);
        break;
    case ResolutionPolicy::SHOW_ALL:
        _scaleX = _scaleY = std::min(ratioX, ratioY);
        break;
    }
    float w = design.width * _scaleX;
    float h = design.height * _scaleY;
    // Centred: what does not fit (NO_BORDER) or does not fill (SHOW_ALL) is shared by both sides.
    _viewPortRect = Rect((_frameSize.width - w) / 2, (_frameSize.height - h) / 2, w, h);
}

Size GLView::getVisibleSize() const
{
    // Only NO_BORDER cuts off part of the design; the scale test keeps a zero-sized frame from
    // dividing by zero.
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER && _scaleX > 0 && _scaleY > 0) {
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    }
    return _designResolutionSize;
}

Vec2 GLView::getVisibleOrigin() const
{
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER && _scaleX > 0 && _scaleY > 0) {
        Size visible = getVisibleSize();
        // Half of what is cut off lies on each side: 960 x 540 visible of 960 x 640 gives the
        // origin (0, 50).
        return Vec2((_designResolutionSize.width - visible.width) / 2,
                    (_designResolutionSize.height - visible.height) / 2);
    }
    return Vec2::ZERO;
}

Vec2 GLView::convertScreenToDesign(const Vec2& screenPixels) const
{
    // Screen y grows downwards and GL y upwards, so y is flipped before the viewport offset is
    // taken off.
    float glY = _frameSize.height - screenPixels.y;
    if (_scaleX <= 0 || _scaleY <= 0) return Vec2(screenPixels.x, glY);
    return Vec2((screenPixels.x - _viewPortRect.origin.x) / _scaleX, (glY - _viewPortRect.origin.y) / _scaleY);
}

Vec2 GLView::convertDesignToScreen(const Vec2& designPoint) const
{
    float x = designPoint.x * _scaleX + _viewPortRect.origin.x;
    float glY = designPoint.y * _scaleY + _viewPortRect.origin.y;
    return Vec2(x, _frameSize.height - glY);
}

void GLView::applyViewport()
{
    if (!Renderer::isContextCurrent()) return;
    // The screen's viewport: a render target left bound goes first.
    ClipStack::settle();
    // Rounds to the nearest pixel instead of truncating. The origin may be negative under
    // NO_BORDER, which glViewport accepts.
    glViewport(static_cast<GLint>(std::lround(_viewPortRect.origin.x)),
               static_cast<GLint>(std::lround(_viewPortRect.origin.y)),
               static_cast<GLsizei>(std::lround(_viewPortRect.size.width)),
               static_cast<GLsizei>(std::lround(_viewPortRect.size.height)));
}

void GLView::handleTouches(EventTouch::EventCode code, int num, const intptr_t ids[], const float xs[],
                           const float ys[])
{
    if (num <= 0) return;
    if (!ids || !xs || !ys) {
        log("GLView: touches without ids or points ignored");
        return;
    }
    // These points live only until this call returns, so dispatchTouches must not keep the pointer
    // it is given.
    std::vector<Vec2> points;
    points.reserve(static_cast<size_t>(num));
    for (int i = 0; i < num; ++i) points.push_back(convertScreenToDesign(Vec2(xs[i], ys[i])));
    dispatchTouches(code, num, ids, points.data());
}

void GLView::handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[])
{
    handleTouches(EventTouch::EventCode::BEGAN, num, ids, xs, ys);
}

void GLView::handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[])
{
    handleTouches(EventTouch::EventCode::MOVED, num, ids, xs, ys);
}

void GLView::handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[])
{
    handleTouches(EventTouch::EventCode::ENDED, num, ids, xs, ys);
}

void GLView::handleTouchesCancel(int num, const intptr_t ids[], const float xs[], const float ys[])
{
    handleTouches(EventTouch::EventCode::CANCELLED, num, ids, xs, ys);
}

void GLView::handleBackKey()
{
    dispatchBackKey();
}

} // namespace engine
