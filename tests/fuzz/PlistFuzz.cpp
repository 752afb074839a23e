// Property-list bytes from anywhere (files of a damaged install, a half-written save) must parse
// to some value or to nothing, never crash; and whatever parses must write out and read back to
// the same document. A dict is also read as a particle system's description, whatever its numbers.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Value.h"
#include "engine/files/PropertyList.h"
#include "engine/particles/ParticleConfig.h"

namespace {

// Every conversion on every leaf: they must not overflow or trap on odd text.
void touch(const engine::Value& value)
{
    (void)value.asString();
    (void)value.asInt();
    (void)value.asUnsignedInt();
    (void)value.asFloat();
    (void)value.asDouble();
    (void)value.asBool();
    for (const engine::Value& child : value.asValueVector()) touch(child);
    for (const auto& entry : value.asValueMap()) touch(entry.second);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::Value root;
    std::string error;
    if (!engine::PropertyList::parse(data, size, root, &error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    touch(root);
    if (root.getType() == engine::Value::Type::Map) {
        engine::ParticleConfig config;
        if (engine::ParticleConfig::fromValueMap(root.asValueMap(), config) &&
            (config.maxParticles <= 0 || config.maxParticles > engine::ParticleConfig::kMaxParticles)) {
            std::abort();
        }
    }
    (void)engine::PropertyList::parseValueMap(data, size);
    (void)engine::PropertyList::parseValueVector(data, size);

    // Written text is a fixed point: reading it and writing again gives the same bytes.
    std::string written = engine::PropertyList::serialize(root);
    engine::Value again;
    if (!engine::PropertyList::parse(written.data(), written.size(), again)) std::abort();
    if (engine::PropertyList::serialize(again) != written) std::abort();
    return 0;
}
