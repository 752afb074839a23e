#pragma once
// Waiting for work another thread does (a picture decoded in the background, an answer of the Java
// side): frames are stepped until it shows. How long that takes depends on the machine, so the wait has
// no frame count; its bound only guards against a hang, far above a machine busy with other builds and
// below the CTest timeout, so that the test still says what it waited for.
//
//     ASSERT_TRUE(testing_support::stepUntil([&] { return loaded; }, [&] { stage.step(); }));

#include <functional>

namespace testing_support {

// Steps until done() holds (true), or false after the hang guard.
bool stepUntil(const std::function<bool()>& done, const std::function<void()>& step);

} // namespace testing_support
