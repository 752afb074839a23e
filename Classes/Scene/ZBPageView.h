#pragma once
// The engine's page view with a timed slide to a page: the girl picker opens on its last page and
// slides back to the first. Its re-layout leaves a running slide running.

#include <functional>

#include "engine/ui/PageView.h"

class ZBPageView : public engine::ui::PageView {
public:
    static ZBPageView* create();

    // index is 1-based. Duration 0 turns to the page at once and calls back before returning; a
    // longer one slides the pages there over duration seconds (horizontally), then turns to the
    // page and calls back. An index outside the pages or a negative duration does nothing. The
    // callback is dropped with the view's actions when the view leaves the scene first.
    void scrollToPageIndex(long index, float duration, const std::function<void(long)>& callback);

protected:
    ZBPageView() = default;
    ~ZBPageView() override = default;

    // As the base places pages, without stopping a running slide; the base's doLayout calls it.
    void updateAllPagesPosition() override;
};
