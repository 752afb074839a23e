/*
 * Adds a timed slide to the page view by setting the base's auto-scroll fields and letting a
 * delayed action finish on the exact page, with a re-layout that leaves those fields alone.
 */
#include "Scene/ZBPageView.h"

#include <cmath>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"

ZBPageView* ZBPageView::create()
{
    return engine::create(new ZBPageView());
}

void ZBPageView::scrollToPageIndex(long index, float duration, const std::function<void(long)>& callback)
{
    if (index < 1 || index > static_cast<long>(getPageCount()) || duration < 0.0f) return;
    if (duration == 0.0f) {
        scrollToPage(index - 1);
        if (callback) callback(index);
        return;
    }
    // Sliding from 0-based page 4 to index 1 with pages 600 wide gives (4 - 0) x 600 = 2400,
    // positive, so the pages move right; over 0.8 s the speed is 3000.
    float distance = static_cast<float>(_currentPageIndex - (index - 1)) * getPage(index - 1)->getContentSize().width;
    _autoScrollDistance = distance;
    _autoScrollSpeed = std::fabs(distance) / duration;
    _autoScrollDirection = distance > 0.0f ? AutoScrollDirection::RIGHT : AutoScrollDirection::LEFT;
    _isAutoScrolling = true;
    runAction(
        engine::Sequence::create(engine::DelayTime::create(duration), engine::CallFunc::create([this, index, callback] {
                                     scrollToPage(index - 1);
                                     if (callback) callback(index);
                                 })));
}

// The current page lies at the origin and the others whole view sizes away. An empty view gets
// index -1, and an index past the end becomes the last page.
void ZBPageView::updateAllPagesPosition()
{
    const ssize_t count = static_cast<ssize_t>(getPageCount());
    if (count <= 0) {
        _currentPageIndex = -1;
        return;
    }
    if (_currentPageIndex >= count) _currentPageIndex = count - 1;
    for (ssize_t i = 0; i < count; ++i) {
        const float steps = static_cast<float>(i - _currentPageIndex);
        engine::ui::Layout* page = getPage(i);
        if (_direction == Direction::HORIZONTAL) {
            page->setPosition(engine::Vec2(steps * _contentSize.width, 0.0f));
        } else {
            page->setPosition(engine::Vec2(0.0f, -steps * _contentSize.height));
        }
    }
}
