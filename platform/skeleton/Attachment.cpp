/*
 * Gives the attachment base class its defaulted destructor, out of line.
 */
#include "skeleton/Attachment.h"

namespace engine::skeleton {

Attachment::~Attachment() = default;

} // namespace engine::skeleton
