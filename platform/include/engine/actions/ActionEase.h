#pragma once
// Easing wrappers: an interval action played along an easing curve (engine/actions/Easing.h) instead of
// evenly. EaseBounceOut::create(MoveTo::create(0.5f, p)) drops a node onto p with bounces.

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Easing.h"

namespace engine {

// The base of every ease: same duration as the inner action, which receives the eased progress.
class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* action);
    ActionInterval* getInnerAction() const { return _inner; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionEase* clone() const override = 0;
    // The ease that plays the reversed inner action backwards along this curve.
    ActionEase* reverse() const override = 0;

protected:
    ActionEase() = default;
    ~ActionEase() override;
    virtual float ease(float t) const = 0;

    ActionInterval* _inner = nullptr;
};

// An ease of a fixed curve; Backwards is the curve that plays it in reverse (In and Out swap).
template <float (*Curve)(float), float (*Backwards)(float)>
class EaseCurve final : public ActionEase {
public:
    static EaseCurve* create(ActionInterval* action)
    {
        return engine::createWith(new EaseCurve(), &EaseCurve::initWithAction, action);
    }
    EaseCurve* clone() const override
    {
        ActionInterval* copy = _inner->clone();
        return copy ? create(copy) : nullptr;
    }
    ActionEase* reverse() const override
    {
        ActionInterval* back = _inner->reverse();
        return back ? EaseCurve<Backwards, Curve>::create(back) : nullptr;
    }

protected:
    float ease(float t) const override { return Curve(t); }
};

// An ease whose curve takes one parameter: the rate of the power curves, the period of the elastic ones.
template <float (*Curve)(float, float), float (*Backwards)(float, float)>
class EaseCurveWithParameter final : public ActionEase {
public:
    static EaseCurveWithParameter* create(ActionInterval* action, float parameter)
    {
        return engine::createWith(new EaseCurveWithParameter(), &EaseCurveWithParameter::initWithParameter, action,
                                  parameter);
    }
    EaseCurveWithParameter* clone() const override
    {
        ActionInterval* copy = _inner->clone();
        return copy ? create(copy, _parameter) : nullptr;
    }
    ActionEase* reverse() const override
    {
        ActionInterval* back = _inner->reverse();
        return back ? EaseCurveWithParameter<Backwards, Curve>::create(back, _parameter) : nullptr;
    }
    float getParameter() const { return _parameter; }
    void setParameter(float parameter) { _parameter = parameter; }

protected:
    bool initWithParameter(ActionInterval* action, float parameter)
    {
        if (!initWithAction(action)) return false;
        _parameter = parameter;
        return true;
    }
    float ease(float t) const override { return Curve(t, _parameter); }

    float _parameter = 1.0f;
};

// The elastic eases: create(action) uses the usual period 0.3, create(action, period) another one.
template <float (*Curve)(float, float), float (*Backwards)(float, float)>
class EaseElastic final : public ActionEase {
public:
    static constexpr float kDefaultPeriod = 0.3f;

    static EaseElastic* create(ActionInterval* action, float period = kDefaultPeriod)
    {
        return engine::createWith(new EaseElastic(), &EaseElastic::initWithPeriod, action, period);
    }
    EaseElastic* clone() const override
    {
        ActionInterval* copy = _inner->clone();
        return copy ? create(copy, _period) : nullptr;
    }
    ActionEase* reverse() const override
    {
        ActionInterval* back = _inner->reverse();
        return back ? EaseElastic<Backwards, Curve>::create(back, _period) : nullptr;
    }
    float getPeriod() const { return _period; }
    // A period must be above 0; anything else falls back to 0.3.
    void setPeriod(float period) { _period = period > 0.0f ? period : kDefaultPeriod; }

protected:
    bool initWithPeriod(ActionInterval* action, float period)
    {
        if (!initWithAction(action)) return false;
        setPeriod(period);
        return true;
    }
    float ease(float t) const override { return Curve(t, _period); }

    float _period = kDefaultPeriod;
};

// Power curves with a rate: EaseIn::create(action, 2.0f).
using EaseIn = EaseCurveWithParameter<&easing::rateIn, &easing::rateOut>;
using EaseOut = EaseCurveWithParameter<&easing::rateOut, &easing::rateIn>;
using EaseInOut = EaseCurveWithParameter<&easing::rateInOut, &easing::rateInOut>;

using EaseSineIn = EaseCurve<&easing::sineIn, &easing::sineOut>;
using EaseSineOut = EaseCurve<&easing::sineOut, &easing::sineIn>;
using EaseSineInOut = EaseCurve<&easing::sineInOut, &easing::sineInOut>;

using EaseExponentialIn = EaseCurve<&easing::exponentialIn, &easing::exponentialOut>;
using EaseExponentialOut = EaseCurve<&easing::exponentialOut, &easing::exponentialIn>;
using EaseExponentialInOut = EaseCurve<&easing::exponentialInOut, &easing::exponentialInOut>;

using EaseBackIn = EaseCurve<&easing::backIn, &easing::backOut>;
using EaseBackOut = EaseCurve<&easing::backOut, &easing::backIn>;
using EaseBackInOut = EaseCurve<&easing::backInOut, &easing::backInOut>;

using EaseBounceIn = EaseCurve<&easing::bounceIn, &easing::bounceOut>;
using EaseBounceOut = EaseCurve<&easing::bounceOut, &easing::bounceIn>;
using EaseBounceInOut = EaseCurve<&easing::bounceInOut, &easing::bounceInOut>;

using EaseElasticIn = EaseElastic<&easing::elasticIn, &easing::elasticOut>;
using EaseElasticOut = EaseElastic<&easing::elasticOut, &easing::elasticIn>;
using EaseElasticInOut = EaseElastic<&easing::elasticInOut, &easing::elasticInOut>;

using EaseQuadraticIn = EaseCurve<&easing::quadraticIn, &easing::quadraticOut>;
using EaseQuadraticOut = EaseCurve<&easing::quadraticOut, &easing::quadraticIn>;
using EaseQuadraticInOut = EaseCurve<&easing::quadraticInOut, &easing::quadraticInOut>;

using EaseCubicIn = EaseCurve<&easing::cubicIn, &easing::cubicOut>;
using EaseCubicOut = EaseCurve<&easing::cubicOut, &easing::cubicIn>;
using EaseCubicInOut = EaseCurve<&easing::cubicInOut, &easing::cubicInOut>;

} // namespace engine
