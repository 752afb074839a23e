#pragma once
// What a slot shows: the base of every attachment kind. Attachments are stored in skins under a name
// (the skin key); a skeleton instance draws its own copies of them, so changing one instance's
// attachment (its texture, its UVs) never shows on another instance made from the same data.

#include <memory>
#include <string>

namespace engine::skeleton {

class Skin;

// The kinds, numbered as the game's helpers distinguish them.
enum class AttachmentType {
    Region = 0,
    BoundingBox = 1,
    Mesh = 2,
    WeightedMesh = 3
};

class Attachment {
public:
    virtual ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    AttachmentType getType() const { return _type; }
    // The skin key the attachment is stored under.
    const std::string& getName() const { return _name; }
    // The skin of the skeleton data it comes from (copies keep their original's skin); null when it was
    // made apart from any skin.
    const Skin* getSkin() const { return _skin; }

    // A copy with the same settings; textures are retained again by the copy.
    virtual std::unique_ptr<Attachment> clone() const = 0;

protected:
    Attachment(const std::string& name, AttachmentType type) : _name(name), _type(type) {}
    // Copies the skin it came from (clone() gives the name and kind to the constructor).
    void copyIdentityFrom(const Attachment& other) { _skin = other._skin; }

private:
    friend class Skin;
    std::string _name;
    AttachmentType _type;
    const Skin* _skin = nullptr;
};

} // namespace engine::skeleton
