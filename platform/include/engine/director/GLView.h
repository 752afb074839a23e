#pragma once
// The view the engine draws into: the frame in pixels, the design resolution fitted to it, and raw input
// (touches in screen pixels, the back key). This base has no surface: subclasses give it one (the headless
// EGL view, the desktop window).

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/EventTouch.h"

namespace engine {

// How the design resolution is fitted to the frame.
enum class ResolutionPolicy {
    // Both axes stretched to the frame: the whole design shows, distorted.
    EXACT_FIT,
    // One scale, the larger of the two ratios: the frame is covered, the design cropped on one axis.
    NO_BORDER,
    // One scale, the smaller of the two ratios: the whole design shows, with borders on one axis.
    SHOW_ALL,
};

class GLView : public Ref {
public:
    // A view with no surface; its frame size comes from setFrameSize.
    static GLView* create(const std::string& name);
    virtual bool initWithName(const std::string& name);

    const std::string& getViewName() const { return _viewName; }

    // The frame in pixels. Changing it fits the design resolution again.
    const Size& getFrameSize() const { return _frameSize; }
    virtual void setFrameSize(float width, float height);

    // Design resolution in points; a size with a zero or negative side is logged and ignored. Until one is
    // set, the design resolution is the frame size (one point per pixel).
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }
    // Pixels per design point on each axis.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // The part of the design that is on screen, and its origin in design points.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Where the design resolution lands in the frame, in pixels (origin bottom-left; may reach past
    // the frame under NO_BORDER).
    const Rect& getViewPortRect() const { return _viewPortRect; }

    // Screen pixels (origin top-left, as a phone reports touches) to design points (origin bottom-left),
    // and back.
    Vec2 convertScreenToDesign(const Vec2& screenPixels) const;
    Vec2 convertDesignToScreen(const Vec2& designPoint) const;

    // The surface: made current before drawing, shown after.
    virtual bool isOpenGLReady() const { return false; }
    virtual void makeCurrent() {}
    virtual void swapBuffers() {}
    // Closes the surface; the program is ending.
    virtual void end() {}
    // Sets the GL viewport to the viewport rectangle of the bound framebuffer (with a current context).
    virtual void applyViewport();
    // The framebuffer that stands for the screen (0: the surface's own).
    virtual unsigned int getDefaultFramebuffer() const { return 0; }

    // Raw input in screen pixels (origin top-left): converted to design points and dispatched as touches.
    void handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int num, const intptr_t ids[], const float xs[], const float ys[]);
    // The Android back key: pressed, then released.
    void handleBackKey();

protected:
    GLView();
    ~GLView() override;
    void updateDesignResolution();

    std::string _viewName;
    Size _frameSize;
    Size _designResolutionSize;
    ResolutionPolicy _resolutionPolicy = ResolutionPolicy::NO_BORDER;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    Rect _viewPortRect;
    bool _designResolutionSet = false;

private:
    void handleTouches(EventTouch::EventCode code, int num, const intptr_t ids[], const float xs[], const float ys[]);
};

} // namespace engine
