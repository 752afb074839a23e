#pragma once
// What a screen implements to hear the Android back key.

class KeypadDelegate {
public:
    // True when the screen handled the key; the key then goes no further.
    virtual bool onBackKeyDown() { return false; }

protected:
    // Screens are not deleted through this interface.
    ~KeypadDelegate() = default;
};
