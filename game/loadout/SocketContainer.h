#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/Transform.h"

namespace Vexa {

// A named point of a host object, in the host's local frame.
struct Socket {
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

// The sockets of a host object by name. A host may carry several containers; lookups take them
// in component order. The containers' stored form and the other lookups derive from it.
class SocketContainer : public engine::Component {
public:
    // Socket name → socket, in insertion order.
    engine::OrderedMap<std::string, Socket> sockets;

    // The socket named `name` in the first of `host`'s containers that has one; null without a
    // host or such a socket.
    static const Socket* GetSocket(const engine::GameObject* host, std::string_view name) {
        if (!host)
            return nullptr;
        for (const auto& component : host->components()) {
            const auto* container = dynamic_cast<const SocketContainer*>(component.get());
            if (!container || component->isPendingDestroy())
                continue;
            if (const Socket* socket = container->sockets.Find(name))
                return socket;
        }
        return nullptr;
    }
    // The world (x, y) of `host`'s socket `name`: the host's own position for "_object", the
    // host's transform applied to the socket's position for a known socket, else (0, 0).
    static glm::vec2 GetSocketWorldPosition(const engine::GameObject* host, std::string_view name) {
        if (!host)
            return glm::vec2(0.0f);
        if (name == kHostSocketName)
            return glm::vec2(host->transform().position());
        const Socket* socket = GetSocket(host, name);
        return socket ? glm::vec2(host->transform().TransformPoint(socket->position))
                      : glm::vec2(0.0f);
    }

    // The socket name that stands for the host itself.
    static constexpr std::string_view kHostSocketName = "_object";

protected:
    SocketContainer() = default;
};

} // namespace Vexa
