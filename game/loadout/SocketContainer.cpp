/*
 * Loads named sockets from JSON and answers queries about where they are on a host object.
 * ReadValue fills a container's dictionary from either an object or an array and reports bad names
 * through the load context. The static queries search a host's containers through
 * ForEachContainer, then turn the socket found into a position or matrix by way of the host's
 * transform. They keep no state of their own, so each call reflects the current containers and
 * transform.
 */
#include "game/loadout/SocketContainer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "engine/data/JsonValue.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(Socket, r) {
    r.Field("name", &Socket::name)
        .Field("position", &Socket::position)
        .Field("radius", &Socket::radius_)
        .Field("rotation", &Socket::rotation);
}

ENGINE_REFLECT(SocketContainer, engine::Component, r) {
    r.Field("sockets", &SocketContainer::sockets)
        .Field("containerType", &SocketContainer::containerType);
}

void ReadValue(const nlohmann::json& value, StringSocketDictionary& out, engine::LoadContext& ctx) {
    // Loading replaces whatever the dictionary held; nothing is merged with earlier sockets.
    out.clear();
    const auto add = [&](Socket socket) {
        if (out.Contains(socket.name))
            ctx.Fail("a second socket named '" + socket.name + "'");
        // The key is copied first because moving the socket into Set takes its own name along.
        std::string name = socket.name;
        out.Set(std::move(name), std::move(socket));
    };
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            auto at = ctx.Push(i);
            Socket socket;
            engine::ReadValue(value[i], socket, ctx);
            // An array item has no key to fall back on, so its name is required.
            if (socket.name.empty())
                ctx.Fail("a socket needs a name");
            add(std::move(socket));
        }
        return;
    }
    engine::ExpectObject(value, ctx);
    for (const auto& [key, item] : value.items()) {
        auto at = ctx.Push(key);
        Socket socket;
        engine::ReadValue(item, socket, ctx);
        // Under a key the name is optional, but one that is given must match: key "left" accepts
        // "left" or no name, and reports "right".
        if (!socket.name.empty() && socket.name != key)
            ctx.Fail("the socket's name differs from its key");
        socket.name = key;
        add(std::move(socket));
    }
}

namespace {

// The live containers of `host`, in component order, each handed to `f` until it returns true.
template <class F> void ForEachContainer(const engine::GameObject& host, F&& f) {
    // Containers waiting to be destroyed are skipped, so their sockets stop being found before the
    // components are actually gone.
    for (const auto& component : host.components()) {
        const auto* container = dynamic_cast<const SocketContainer*>(component.get());
        if (container && !component->isPendingDestroy() && f(*container))
            return;
    }
}

// The rotation applies first, then the move, so a socket turns about its own position. With
// position (2, 0, 0) and rotation 90, the point (1, 0, 0) turns to (0, 1, 0) and lands at (2, 1,
// 0).
glm::mat4 LocalMatrixOf(const Socket& socket) {
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), socket.position);
    return glm::rotate(moved, glm::radians(socket.rotation), glm::vec3(0.0f, 0.0f, 1.0f));
}

} // namespace

// Does not treat "_object" specially; the position and matrix queries handle that name before
// calling this. The result belongs to the container, so don't hold it beyond the container's life.
const Socket* SocketContainer::GetSocket(const engine::GameObject* host, std::string_view name) {
    if (!host)
        return nullptr;
    const Socket* found = nullptr;
    ForEachContainer(*host, [&](const SocketContainer& container) {
        found = container.sockets.Find(name);
        // Returning true ends the search, so an earlier container hides a socket of the same name
        // in a later one.
        return found != nullptr;
    });
    return found;
}

std::vector<const Socket*> SocketContainer::GetAllSockets(const engine::GameObject* host) {
    std::vector<const Socket*> all;
    if (!host)
        return all;
    ForEachContainer(*host, [&](const SocketContainer& container) {
        // A name present in two containers is listed twice here, though GetSocket only reaches the
        // first.
        for (const auto& [name, socket] : container.sockets)
            all.push_back(&socket);
        return false;
    });
    return all;
}

glm::vec2 SocketContainer::GetSocketWorldPosition(const engine::GameObject* host,
                                                  std::string_view name) {
    if (!host)
        return glm::vec2(0.0f);
    if (name == kHostSocketName)
        return glm::vec2(host->transform().position());
    const Socket* socket = GetSocket(host, name);
    // An unknown name gives the same (0, 0) as a socket at the world origin; use GetSocket to tell
    // them apart.
    return socket ? glm::vec2(host->transform().TransformPoint(socket->position)) : glm::vec2(0.0f);
}

glm::vec2 SocketContainer::GetSocketWorldPositionWithOffset(const engine::GameObject* host,
                                                            std::string_view name,
                                                            glm::vec3 offset) {
    if (!host)
        return glm::vec2(0.0f);
    if (name == kHostSocketName)
        return glm::vec2(host->transform().TransformPoint(offset));
    const Socket* socket = GetSocket(host, name);
    // The offset is in the host's frame and ignores the socket's rotation: position (1, 0, 0) with
    // offset (0, 2, 0) transforms the point (1, 2, 0).
    return socket ? glm::vec2(host->transform().TransformPoint(socket->position + offset))
                  : glm::vec2(0.0f);
}

glm::mat4 SocketContainer::GetSocketLocalMatrix(const engine::GameObject* host,
                                                std::string_view name) {
    const Socket* socket = name == kHostSocketName ? nullptr : GetSocket(host, name);
    return socket ? LocalMatrixOf(*socket) : glm::mat4(1.0f);
}

glm::mat4 SocketContainer::GetSocketLocalToWorldMatrix(const engine::GameObject* host,
                                                       std::string_view name) {
    if (!host)
        return glm::mat4(1.0f);
    if (name == kHostSocketName)
        return host->transform().localToWorldMatrix();
    const Socket* socket = GetSocket(host, name);
    // The socket's matrix is on the right so that it applies before the host's.
    return socket ? host->transform().localToWorldMatrix() * LocalMatrixOf(*socket)
                  : glm::mat4(1.0f);
}

} // namespace Vexa
