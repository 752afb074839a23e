#pragma once
// What a candy is: plain, a row- or column-clearing striped candy, or a colour bomb.

enum DisplayMode {
    DISPLAY_MODE_NORMAL = 0,
    // Clears its row when removed.
    DISPLAY_MODE_HORIZONTAL = 1,
    // Clears its column when removed.
    DISPLAY_MODE_VERTICAL = 2,
    // Clears one colour when removed.
    DISPLAY_MODE_BOMB = 3,
};
