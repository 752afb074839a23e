#include "engine/actions/Sequence.h"

#include "engine/base/Log.h"

namespace engine {

Sequence* Sequence::createUpToNull(std::initializer_list<FiniteTimeAction*> actions)
{
    std::vector<FiniteTimeAction*> list;
    for (FiniteTimeAction* action : actions) {
        if (!action) break;
        list.push_back(action);
    }
    return createFromList(list);
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions)
{
    return createFromList(actions.data());
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return createFromList(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::createFromList(const std::vector<FiniteTimeAction*>& actions)
{
    auto* sequence = new Sequence();
    if (sequence->initWithActions(actions)) {
        sequence->autorelease();
        return sequence;
    }
    delete sequence;
    return nullptr;
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions)
{
    if (actions.empty()) {
        log("Sequence: needs at least one action");
        return false;
    }
    float total = 0.0f;
    std::vector<float> ends;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            log("Sequence: a null action in the list");
            return false;
        }
        total += action->getDuration();
        ends.push_back(total);
    }
    if (!ActionInterval::initWithDuration(total)) return false;
    _actions.clear();
    for (FiniteTimeAction* action : actions) _actions.pushBack(action);
    _ends = ends;
    return true;
}

Sequence* Sequence::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : _actions) {
        FiniteTimeAction* copy = action->clone();
        if (!copy) return nullptr;
        copies.push_back(copy);
    }
    return createFromList(copies);
}

Sequence* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _actions.data().rbegin(); it != _actions.data().rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        if (!back) {
            log("Sequence: a member has no reverse");
            return nullptr;
        }
        reversed.push_back(back);
    }
    return createFromList(reversed);
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop()
{
    if (_current < _actions.size() && _currentStarted) _actions.at(_current)->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t)
{
    const float now = t * _duration;
    const size_t last = _actions.size() - 1;
    while (_current < _actions.size()) {
        FiniteTimeAction* action = _actions.at(_current);
        if (!_currentStarted) {
            action->startWithTarget(_target);
            _currentStarted = true;
        }
        // The last member ends only with the sequence (t exactly 1), so an ease may overshoot through it.
        const bool reached = _current == last ? t == 1.0f : (t >= 1.0f || now + kTimeEpsilon >= _ends[_current]);
        if (reached) {
            action->update(1.0f);
            action->stop();
            ++_current;
            _currentStarted = false;
            continue;
        }
        const float duration = action->getDuration();
        if (duration > 0.0f) {
            const float begin = _current == 0 ? 0.0f : _ends[_current - 1];
            action->update((now - begin) / duration);
        }
        break;
    }
}

} // namespace engine
