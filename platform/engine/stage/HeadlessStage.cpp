/*
 * Drives the engine's director with no window: the constructor makes a headless GL view whose
 * design size equals its frame and hands it to the shared director. A caller then sends touches or
 * a back key, runs main loop frames with step(), and reads the picture back as pixels, an image or
 * a PNG. When no view could be made the reason is kept, input is dropped, points come back
 * unconverted and reads give nothing. The destructor resets the shared director, so one stage
 * should be gone before the next is made.
 */
#include "engine/stage/HeadlessStage.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/renderer/Image.h"
#include "engine/stage/HeadlessGLView.h"

namespace engine {

Color4B FramePixels::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height || rgba.empty()) return Color4B::TRANSPARENT;
    // Pixels lie row by row, four bytes each: with width 4, pixel (1, 2) starts at byte (2 * 4 +
    // 1) * 4 = 36.
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

HeadlessStage::HeadlessStage(int width, int height) : _width(width), _height(height)
{
    HeadlessGLView* view = HeadlessGLView::create("headless", width, height);
    if (!view) {
        _failureReason = "no headless GL view: " + HeadlessGLView::getLastFailure();
        log("HeadlessStage: %s", _failureReason.c_str());
        return;
    }
    _view = view;
    // create() returns an autoreleased view, so the stage takes a reference of its own, given back
    // in the destructor.
    _view->retain();
    _view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height), ResolutionPolicy::NO_BORDER);
    Director::getInstance()->setOpenGLView(_view);
}

HeadlessStage::~HeadlessStage()
{
    // The reset comes before end(), so what the director lets go of goes while the GL context
    // still exists.
    Director* director = Director::getInstance();
    // Also releases the view and forgets fingers still down.
    director->reset();
    if (!_view) return;
    // A view that someone else has set since is left in place.
    if (director->getOpenGLView() == _view) director->setOpenGLView(nullptr);
    _view->end();
    _view->release();
    _view = nullptr;
}

bool HeadlessStage::endDriverIfIdle()
{
    return GLContextEGL::endDisplayIfIdle();
}

void HeadlessStage::setDesignResolution(float width, float height, ResolutionPolicy policy)
{
    if (_view) _view->setDesignResolutionSize(width, height, policy);
}

void HeadlessStage::step(int frames, float dt)
{
    Director* director = Director::getInstance();
    for (int i = 0; i < frames; ++i) director->mainLoop(dt);
}

void HeadlessStage::sendTouches(TouchPhase phase, const std::vector<Finger>& fingers)
{
    if (!_view || fingers.empty()) return;
    // The view takes ids and coordinates as parallel arrays. All fingers go in one call, so
    // several fingers that move together arrive as one event.
    std::vector<intptr_t> ids;
    std::vector<float> xs, ys;
    for (const Finger& f : fingers) {
        ids.push_back(f.first);
        xs.push_back(f.second.x);
        ys.push_back(f.second.y);
    }
    int n = static_cast<int>(fingers.size());
    switch (phase) {
    case TouchPhase::Down:
        _view->handleTouchesBegin(n, ids.data(), xs.data(), ys.data());
        break;
    case TouchPhase::Move:
        _view->handleTouchesMove(n, ids.data(), xs.data(), ys.data());
        break;
    case TouchPhase::Up:
        _view->handleTouchesEnd(n, ids.data(), xs.data(), ys.data());
        break;
    case TouchPhase::Cancel:
        _view->handleTouchesCancel(n, ids.data(), xs.data(), ys.data());
        break;
    }
}

void HeadlessStage::touchDown(intptr_t id, const Vec2& screenPoint)
{
    sendTouches(TouchPhase::Down, {{id, screenPoint}});
}

void HeadlessStage::touchMove(intptr_t id, const Vec2& screenPoint)
{
    sendTouches(TouchPhase::Move, {{id, screenPoint}});
}

void HeadlessStage::touchUp(intptr_t id, const Vec2& screenPoint)
{
    sendTouches(TouchPhase::Up, {{id, screenPoint}});
}

void HeadlessStage::touchCancel(intptr_t id, const Vec2& screenPoint)
{
    sendTouches(TouchPhase::Cancel, {{id, screenPoint}});
}

void HeadlessStage::touchesDown(const std::vector<Finger>& fingers)
{
    sendTouches(TouchPhase::Down, fingers);
}

void HeadlessStage::touchesMove(const std::vector<Finger>& fingers)
{
    sendTouches(TouchPhase::Move, fingers);
}

void HeadlessStage::touchesUp(const std::vector<Finger>& fingers)
{
    sendTouches(TouchPhase::Up, fingers);
}

void HeadlessStage::touchesCancel(const std::vector<Finger>& fingers)
{
    sendTouches(TouchPhase::Cancel, fingers);
}

void HeadlessStage::tap(intptr_t id, const Vec2& screenPoint)
{
    // No frame runs between the two touches; code that must see the finger held needs touchDown,
    // step and touchUp instead.
    touchDown(id, screenPoint);
    touchUp(id, screenPoint);
}

void HeadlessStage::backKey()
{
    if (_view) _view->handleBackKey();
}

Vec2 HeadlessStage::designToScreen(const Vec2& designPoint) const
{
    return _view ? _view->convertDesignToScreen(designPoint) : designPoint;
}

Vec2 HeadlessStage::screenToDesign(const Vec2& screenPoint) const
{
    return _view ? _view->convertScreenToDesign(screenPoint) : screenPoint;
}

FramePixels HeadlessStage::readFrame()
{
    FramePixels frame;
    if (!_view) return frame;
    frame.rgba = _view->readPixels();
    // The size is filled in only once there are pixels, and comes from the context that produced
    // them, so the two agree.
    if (frame.rgba.empty()) return frame;
    frame.width = _view->getContext().getWidth();
    frame.height = _view->getContext().getHeight();
    return frame;
}

Image* HeadlessStage::readImage()
{
    FramePixels frame = readFrame();
    if (frame.empty()) return nullptr;
    // The image takes the frame's pixels: a copy would hold the frame twice at every shot.
    return engine::createWith(new Image(), &Image::initWithPixels, std::move(frame.rgba), frame.width, frame.height,
                              false);
}

bool HeadlessStage::savePng(const std::string& path)
{
    Image* image = readImage();
    if (!image) {
        log("HeadlessStage::savePng: no frame to write to %s", path.c_str());
        return false;
    }
    return image->saveToFile(path, false);
}

std::string HeadlessStage::getRendererString()
{
    return _view ? _view->getRendererString() : std::string();
}

} // namespace engine
