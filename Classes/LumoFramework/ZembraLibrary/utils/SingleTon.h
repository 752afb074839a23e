#pragma once
// One process-wide instance of T (T derives from SingleTon<T>), built on first use and destroyed at exit.

template <class T>
class SingleTon {
public:
    virtual ~SingleTon() {}

    // The instance; the first call builds it under the run time's guard, so any thread may ask.
    static T* getInstance()
    {
        static T instance;
        return &instance;
    }
};
