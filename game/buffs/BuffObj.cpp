/*
 * Supplies the defaults that concrete buffs build on: callbacks that do nothing, a lifetime
 * countdown, and a copy driven by the reflected fields. A kind that is to be applied must override
 * Clone, because AddBuff refuses the null returned here. The reader at the end reports an asset
 * without an id at load time.
 */
#include "game/buffs/BuffObj.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/buffs/BuffContainer.h"
#include "game/buffs/BuffValue.h"

namespace Vexa {

ENGINE_REFLECT(BuffObj, engine::DataAsset, r) {
    r.Field("slot", &BuffObj::slot)
        .Field("priority", &BuffObj::priority)
        .Field("id", &BuffObj::id)
        .Field("permanent", &BuffObj::permanent)
        .Field("lifeSpan", &BuffObj::lifeSpan, engine::AtLeast(0).Warn())
        .Field("colorOverride", &BuffObj::colorOverride)
        .Field("enableColorOverride", &BuffObj::enableColorOverride)
        .Field("displayParticle", &BuffObj::displayParticle);
}

void BuffObj::OnRemoved(engine::GameObject*) {}

void BuffObj::OnApplied(engine::GameObject*) {}

void BuffObj::OnStacked(BuffObj&) {}

void BuffObj::Eval(BuffValue&) {}

std::unique_ptr<BuffObj> BuffObj::Clone() const {
    return nullptr;
}

void BuffObj::CopyPropertiesTo(BuffObj& another) const {
    // The fields registered for reflection are the list: a field a kind registers is copied
    // without being named again here. Both are buffs, so the walk stops at BuffObj at the latest.
    const engine::TypeInfo* shared = &type();
    // Climbs from this buff's type to the first one `another` also is. Copying a movement buff
    // onto a plain BuffObj ends at BuffObj, so only the base fields are copied.
    while (!another.type().IsA(*shared))
        shared = shared->base;
    shared->CopyFields(static_cast<engine::Object*>(&another),
                       static_cast<const engine::Object*>(this));
}

void BuffObj::OnFixedStep(float fixedDeltaTime) {
    if (!permanent)
        lifeSpan -= fixedDeltaTime;
}

void ReadValue(const nlohmann::json& value, engine::Ref<BuffObj>& out, engine::LoadContext& ctx) {
    // The qualified name matters: an unqualified call would choose this same overload and recurse
    // without end.
    engine::ReadValue(value, out, ctx);
    const BuffObj* buff = out.get();
    if (!buff || !buff->id.empty() || !value.is_object())
        return;
    const auto path = value.find("asset");
    // Only a reference written as an object with a string "asset" has a path to report.
    if (path == value.end() || !path->is_string())
        return;
    engine::Log::Error("[buff] assets/{0}.json: /id: a buff needs an \"id\"; buffs made from it "
                       "are not added (referred to from {1}: {2})",
                       path->get_ref<const std::string&>(), ctx.file(), ctx.pointer());
}

} // namespace Vexa
