#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/OrderedMap.h"
#include "engine/log/EnumNames.h"

namespace engine {
class LoadContext;
}

namespace Vexa {

// A named point of a host object, in the host's local frame.
// JSON fields: position, radius, rotation (the name is the key it is stored under).
struct Socket {
    ENGINE_RECORD(Socket)
public:
    Socket() = default;
    Socket(std::string name, glm::vec3 position, float radius, float rotation)
        : name(std::move(name)), position(position), rotation(rotation), radius_(radius) {}

    std::string name;
    glm::vec3 position{0.0f};
    // Degrees about z.
    float rotation = 0;

    float radius() const { return radius_; }

private:
    float radius_ = 0;
};

// Socket name → socket, in insertion order.
class StringSocketDictionary : public engine::OrderedMap<std::string, Socket> {};

// Data gives the sockets as an object keyed by socket name (taken in name order, a JSON object
// read by the data loader has no order of its own) or as an array of sockets with their "name",
// kept in that order.
void ReadValue(const nlohmann::json& value, StringSocketDictionary& out, engine::LoadContext& ctx);

// The sockets of a host object by name: where loadouts fly to, where barrels fire from. A host
// may carry several containers; lookups take them in component order. "_object" names the host
// itself.
// JSON fields: sockets, containerType.
class SocketContainer : public engine::Component {
    ENGINE_OBJECT(SocketContainer)
public:
    enum class Type : int { simple = 0 };

    StringSocketDictionary sockets;
    // JSON "containerType": a component's "type" key names its component type.
    Type containerType = Type::simple;

    // The socket name that stands for the host itself.
    static constexpr std::string_view kHostSocketName = "_object";

    // The socket named `name` in the first of `host`'s containers that has one; null without a
    // host or such a socket.
    static const Socket* GetSocket(const engine::GameObject* host, std::string_view name);
    // Every socket of every container of `host`, in container order, then dictionary order.
    static std::vector<const Socket*> GetAllSockets(const engine::GameObject* host);
    // The world (x, y) of `host`'s socket `name`: the host's own position for "_object", the
    // host's transform applied to the socket's position for a known socket, else (0, 0).
    static glm::vec2 GetSocketWorldPosition(const engine::GameObject* host, std::string_view name);
    // The same with `offset` added to the socket's local position first ("_object": the host's
    // transform applied to the offset alone).
    static glm::vec2 GetSocketWorldPositionWithOffset(const engine::GameObject* host,
                                                      std::string_view name, glm::vec3 offset);
    // A known socket's translation and rotation about z (unit scale); the identity otherwise,
    // "_object" included.
    static glm::mat4 GetSocketLocalMatrix(const engine::GameObject* host, std::string_view name);
    // The host's local-to-world matrix for "_object", times the socket's local matrix for a
    // known socket; the identity otherwise.
    static glm::mat4 GetSocketLocalToWorldMatrix(const engine::GameObject* host,
                                                 std::string_view name);
};

ENGINE_ENUM_NAMES(SocketContainer::Type, simple);

} // namespace Vexa
