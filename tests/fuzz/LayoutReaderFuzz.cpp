// Layout files come with the game's assets, but a damaged install or a half-written file must never
// crash it: any bytes read as a layout give a tree or null, and whatever tree comes out can be searched,
// laid out again and animated by the same file's timeline. Texts are measured with the pack's fonts.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzAssets.h"
#include "editor/layout/LayoutNodeInfo.h"
#include "editor/layout/LayoutReader.h"
#include "editor/layout/NodeSearch.h"
#include "editor/layout/Timeline.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "engine/ui/Helper.h"

namespace {

// Every node is found again by its name (the first of that name, so it comes no later in the walk).
void walk(engine::Node* root, engine::Node* node, int depth)
{
    if (depth > engine::editor::LayoutReader::kMaxDepth + 1) std::abort();
    engine::Node* found = engine::editor::findNodeByName(root, node->getName());
    if (!found) std::abort();
    int tag = engine::editor::LayoutNodeInfo::getActionTag(node);
    if (tag != engine::editor::LayoutNodeInfo::kNoActionTag && !engine::editor::findNodeByActionTag(root, tag)) {
        std::abort();
    }
    for (engine::Node* child : node->getChildren()) walk(root, child, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    useAssetPackFonts();
    std::string text(reinterpret_cast<const char*>(data), size);
    // File names inside a layout go to the file system; device files would be read for ever.
    for (const char* device : {"/dev", "/proc", "/sys"}) {
        if (text.find(device) != std::string::npos) return 0;
    }

    engine::Node* root = engine::editor::LayoutReader::createNodeFromString(text, "fuzz.csb");
    if (root) {
        root->retain();
        walk(root, root, 0);
        root->setContentSize(engine::Size(480, 800));
        engine::ui::Helper::doLayout(root);

        if (engine::editor::Timeline* timeline =
                engine::editor::LayoutReader::createTimelineFromString(text, "fuzz.csb")) {
            timeline->startWithTarget(root);
            for (const auto& info : timeline->getAnimationInfos()) {
                timeline->play(info.name, true);
                for (int i = 0; i < 40; ++i) timeline->step(1.0f / 60.0f);
            }
            timeline->gotoFrameAndPause(timeline->getDuration());
            timeline->stop();
        }
        root->cleanup();
        root->release();
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
