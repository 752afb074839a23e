// Popups opened by their class name over the running scene.

#include "Component/ui/PopupRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"

namespace {

TEST(PopupRegistry, OpensARegisteredPopupInTheGivenParentOrTheRunningScene)
{
    std::vector<engine::Node*> parents;
    // This opener notes the parent it was given and succeeds only when there is one, so the test
    // sees both the argument and the returned answer.
    PopupRegistry::add("TestPopup", [&parents](engine::Node* parent) {
        parents.push_back(parent);
        return parent != nullptr;
    });
    std::vector<std::string> names = PopupRegistry::getClassNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "TestPopup"), names.end());
    engine::Node* holder = engine::Node::create();
    EXPECT_TRUE(PopupRegistry::open("TestPopup", holder));
    EXPECT_FALSE(PopupRegistry::open("TestPopup")) << "the opener's own answer";
    // Opening without a parent hands null to the opener. The registry does not fill in a scene
    // itself.
    EXPECT_EQ(parents, (std::vector<engine::Node*>{holder, nullptr}));

    // A later registration replaces the opener.
    PopupRegistry::add("TestPopup", [](engine::Node*) { return true; });
    EXPECT_TRUE(PopupRegistry::open("TestPopup"));
    // Still two entries, so the first opener did not run again. The replacement captures nothing,
    // so the registry keeps no reference to this local list.
    EXPECT_EQ(parents.size(), 2u);
}

TEST(PopupRegistry, AnUnknownNameIsLoggedAndOpensNothing)
{
    testing_support::LogCapture log;
    EXPECT_FALSE(PopupRegistry::open("NoSuchPopup"));
    EXPECT_EQ(log.count("PopupRegistry: no popup named NoSuchPopup"), 1);
}

} // namespace
