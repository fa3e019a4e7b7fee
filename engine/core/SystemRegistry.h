#pragma once

#include <vector>

namespace engine {

class World;

// The live systems of one type, each found by its world. A system type T (with `world()`) adds
// itself when made and removes itself when destroyed, so `For` answers for a world that is still
// being built or torn down, and for no world at all, without asking the world.
template <class T> class SystemRegistry {
public:
    static void Add(T* system) { Systems().push_back(system); }
    static void Remove(T* system) { std::erase(Systems(), system); }
    // The system of `world`; null for no world or a world without one.
    static T* For(const World* world) {
        if (!world)
            return nullptr;
        for (T* s : Systems())
            if (&s->world() == world)
                return s;
        return nullptr;
    }

private:
    static std::vector<T*>& Systems() {
        static std::vector<T*> systems;
        return systems;
    }
};

} // namespace engine
