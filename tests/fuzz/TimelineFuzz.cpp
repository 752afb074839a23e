// Any timeline block must play on any tree without breaking its promises: the playhead stays inside
// the range being played, a play without loop reaches its last frame at most once, and callbacks that
// clear themselves, jump or pause from inside a step leave a timeline that still plays.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/layout/LayoutNodeInfo.h"
#include "editor/layout/LayoutReader.h"
#include "editor/layout/Timeline.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {

using engine::editor::Timeline;

// The names and action tags the corpus animates, a sprite among them for picture tracks.
engine::Node* makeTree()
{
    engine::Node* root = engine::Node::create();
    root->setName("root");
    const char* names[] = {"title", "bg", "star", "icon"};
    for (int i = 0; i < 4; ++i) {
        engine::Node* child = i == 2 ? engine::Sprite::create() : engine::Node::create();
        child->setName(names[i]);
        engine::editor::LayoutNodeInfo::setActionTag(child, i + 1);
        root->addChild(child);
    }
    return root;
}

void checkPlayhead(const Timeline* timeline)
{
    if (!timeline->isPlaying()) return;
    int frame = timeline->getCurrentFrame();
    if (frame < timeline->getStartFrame() || frame > timeline->getEndFrame()) std::abort();
    if (timeline->getEndFrame() > timeline->getDuration()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    // The first byte picks how the callbacks behave; the rest is the document.
    uint8_t mode = data[0];
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    for (const char* device : {"/dev", "/proc", "/sys"}) {
        if (text.find(device) != std::string::npos) return 0;
    }

    Timeline* timeline = engine::editor::LayoutReader::createTimelineFromString(text, "fuzz.csb");
    if (!timeline) {
        engine::AutoreleasePool::getInstance().drain();
        return 0;
    }
    engine::Node* root = makeTree();
    root->retain();
    timeline->retain();
    timeline->startWithTarget(root);

    int lastFrames = 0;
    int events = 0;
    timeline->setFrameEventCallFunc([&](engine::editor::Frame* frame) {
        if (frame->getEvent().empty()) std::abort();
        if (++events % 7 == 0 && (mode & 1)) timeline->pause();
    });
    for (const auto& info : timeline->getAnimationInfos()) {
        bool loop = (mode & 2) != 0;
        lastFrames = 0;
        timeline->setLastFrameCallFunc([&] {
            ++lastFrames;
            if (mode & 4) timeline->clearLastFrameCallFunc();
            if ((mode & 8) && lastFrames == 2) timeline->gotoFrameAndPause(info.startIndex);
        });
        if (!timeline->play(info.name, loop)) std::abort();
        int span = info.endIndex - info.startIndex + 1;
        int frames = span < 200 ? 2 * span + 3 : 400;
        for (int i = 0; i < frames; ++i) {
            timeline->step(1.0f / 60.0f);
            checkPlayhead(timeline);
            if ((mode & 16) && i == frames / 2) timeline->resume();
        }
        if (!loop && lastFrames > 1) std::abort();
    }
    // The callback holds this loop's animation.
    timeline->clearLastFrameCallFunc();
    // Jumps the file does not promise are refused or kept inside the timeline.
    timeline->gotoFrameAndPlay(mode, timeline->getDuration(), (mode & 32) != 0);
    checkPlayhead(timeline);
    timeline->step(mode / 60.0f);
    checkPlayhead(timeline);

    Timeline* copy = timeline->clone();
    copy->startWithTarget(root);
    copy->gotoFrameAndPause(copy->getDuration());
    copy->stop();

    timeline->stop();
    timeline->release();
    root->release();
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
