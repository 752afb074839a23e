#pragma once
// Reads our JSON skeleton format (FORMAT.md beside this file) into skeleton data, placing textured
// attachments on the regions of an atlas.
//
// A document that is not JSON, has no version, or whose bones or slots do not fit together gives null
// (logged). Attachments and timelines that do not fit are logged and left out; the rest loads.

#include <string>

namespace engine::skeleton {

class Atlas;
class SkeletonData;

class SkeletonReader {
public:
    // Retains the atlas; null: region and mesh attachments are left out (logged).
    explicit SkeletonReader(Atlas* atlas);
    ~SkeletonReader();
    SkeletonReader(const SkeletonReader&) = delete;
    SkeletonReader& operator=(const SkeletonReader&) = delete;

    // Multiplies every position, length and size read (default 1).
    void setScale(float scale) { _scale = scale; }
    float getScale() const { return _scale; }

    // Autoreleased data, or null (logged). The file is found through the file utilities.
    SkeletonData* readFile(const std::string& path);
    // source names the document in log lines.
    SkeletonData* readText(const std::string& text, const std::string& source = "skeleton");

private:
    Atlas* _atlas = nullptr;
    float _scale = 1.0f;
};

} // namespace engine::skeleton
