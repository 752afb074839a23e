/*
 * Keeps attachments under a pair of slot index and name, owns them, and hands out raw pointers
 * that hold good until their entry is replaced or the skin is destroyed.
 */
#include "skeleton/Skin.h"

#include "skeleton/Attachment.h"

namespace engine::skeleton {

Skin::Skin(const std::string& name) : _name(name) {}

Skin::~Skin() = default;

void Skin::addAttachment(int slotIndex, std::unique_ptr<Attachment> attachment)
{
    if (!attachment) return;
    attachment->_skin = this;
    std::pair<int, std::string> key(slotIndex, attachment->getName());
    // Adding the same slot and name again destroys the attachment held before.
    _attachments[std::move(key)] = std::move(attachment);
}

Attachment* Skin::getAttachment(int slotIndex, const std::string& key) const
{
    auto it = _attachments.find(std::make_pair(slotIndex, key));
    return it == _attachments.end() ? nullptr : it->second.get();
}

std::vector<Skin::Entry> Skin::getEntries() const
{
    std::vector<Entry> entries;
    entries.reserve(_attachments.size());
    // The names are pointers into the map's own keys, not copies.
    for (const auto& item : _attachments) entries.push_back({item.first.first, &item.first.second, item.second.get()});
    return entries;
}

} // namespace engine::skeleton
