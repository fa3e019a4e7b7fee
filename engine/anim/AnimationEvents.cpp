/*
 * Maps method names to small ids and pairs of type and id to handlers, in one table shared by the
 * whole program. Registering interns the name first, so an id obtained earlier or later for that
 * name finds the same handler.
 */
#include "engine/anim/AnimationEvents.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace engine {

namespace {

struct Tables {
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names;
    std::map<std::pair<const TypeInfo*, int>, AnimationEvents::Handler> handlers;
};

// Filled from static initialisers in many files: built on first use.
Tables& Get() {
    static Tables tables;
    return tables;
}

} // namespace

int AnimationEvents::Intern(std::string_view function) {
    Tables& t = Get();
    if (auto it = t.ids.find(function); it != t.ids.end())
        return it->second;
    // The id is the name's index in `names`, so it must be taken before the append: the first name
    // gets 0, the next 1.
    const int id = static_cast<int>(t.names.size());
    t.names.emplace_back(function);
    t.ids.emplace(std::string(function), id);
    return id;
}

const std::string& AnimationEvents::Name(int id) {
    return Get().names.at(id);
}

bool AnimationEvents::Register(const TypeInfo& type, std::string_view function, Handler handler) {
    const int id = Intern(function);
    // Registering the same type and name again replaces the earlier handler.
    Get().handlers[{&type, id}] = handler;
    return true;
}

AnimationEvents::Handler AnimationEvents::Find(const TypeInfo& type, int id) {
    const auto& handlers = Get().handlers;
    // Walks from the type itself towards its root, so a derived type's handler wins over its
    // base's.
    for (const TypeInfo* t = &type; t; t = t->base)
        if (auto it = handlers.find({t, id}); it != handlers.end())
            return it->second;
    return nullptr;
}

} // namespace engine
