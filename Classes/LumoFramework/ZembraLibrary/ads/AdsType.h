#pragma once
// The kinds of advertisement the advertising callbacks carry, and the banner layouts.

enum ADS_TYPE {
    ADS_TYPE_BANNER = 3568,
    ADS_TYPE_INTERSTITIAL = 3569,
    ADS_TYPE_CROSSPROMO = 3570,
    ADS_TYPE_REWARDED = 3571,
    ADS_TYPE_NONE = 3572,
};

// Where the banner sits; sent to Java as an int.
enum LAYOUT_TYPE {
    LAYOUT_TOP = 0,
    LAYOUT_BOTTOM = 1,
};
