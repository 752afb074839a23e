#pragma once
// A skin: the attachments a skeleton can show, stored per slot under a name (the key). A skeleton looks
// a key up in its current skin first, then in the default skin.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::skeleton {

class Attachment;

class Skin {
public:
    explicit Skin(const std::string& name);
    ~Skin();
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    const std::string& getName() const { return _name; }

    // Stores the attachment for the slot under its name, replacing one stored there; null is ignored.
    void addAttachment(int slotIndex, std::unique_ptr<Attachment> attachment);
    // The attachment of the slot under the key, or null.
    Attachment* getAttachment(int slotIndex, const std::string& key) const;

    struct Entry {
        int slotIndex;
        const std::string* key;
        Attachment* attachment;
    };
    // Every attachment, ordered by slot, then key.
    std::vector<Entry> getEntries() const;
    size_t getAttachmentCount() const { return _attachments.size(); }

private:
    std::string _name;
    std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>> _attachments;
};

} // namespace engine::skeleton
