#pragma once
// The headless tour: a small text file of steps (waits, touches, back presses, scenes, popups) that the desktop
// program plays on the headless stage, writing a screenshot after each step. The format is described
// at the top of tour/launch.tour.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

struct TourStep {
    enum class Kind {
        Wait,
        Tap,
        Down,
        Move,
        Up,
        Back,
        Enter,
        Popup
    };

    Kind kind = Kind::Wait;
    // Wait: seconds of game time.
    float seconds = 0.0f;
    // Touches: a point of the design resolution (points, origin bottom-left).
    engine::Vec2 point;
    // Enter: the scene's class name ("MapScene"...), entered through the loading screen.
    std::string scene;
    // Popup: the popup's class name ("GiftCenterLayer"...), opened over the current scene.
    std::string popup;
    // The line of the file, from 1.
    int line = 0;

    // The step's word in the file ("wait", "tap"...), also the screenshot's name.
    const char* word() const;
};

// The steps of a tour text; false with the first error ("line 3: ...") when a line is not a step.
bool parseTour(const std::string& text, std::vector<TourStep>* steps, std::string* error);
