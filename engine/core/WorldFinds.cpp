/*
 * Finds objects by tag or by name. Each tag has a doubly linked list threaded through the objects'
 * own link fields, so joining or leaving it takes no search. Activation and tag changes add
 * objects; deactivation, a tag change or a mark for destruction takes them out, which spares the
 * tag lookups any check of state. Find uses no index and walks the roots or the objects instead.
 */
#include "engine/core/World.h"

#include "engine/core/Transform.h"

namespace engine {

// Appends at the tail, so a list is in order of joining: if A and B share a tag and A is switched
// off and on, FindWithTag then gives B.
void World::AddToTagIndex(GameObject& o) {
    TagList* list = o.tagList_;
    if (!list || o.inTagIndex_)
        return;
    o.tagPrev_ = list->last;
    o.tagNext_ = nullptr;
    (list->last ? list->last->tagNext_ : list->first) = &o;
    list->last = &o;
    o.inTagIndex_ = true;
}

void World::RemoveFromTagIndex(GameObject& o) {
    if (!o.inTagIndex_)
        return;
    TagList& list = *o.tagList_;
    (o.tagPrev_ ? o.tagPrev_->tagNext_ : list.first) = o.tagNext_;
    (o.tagNext_ ? o.tagNext_->tagPrev_ : list.last) = o.tagPrev_;
    o.tagPrev_ = o.tagNext_ = nullptr;
    o.inTagIndex_ = false;
}

// Leaves the old list first, while tagList_ still points to it. The pointer into tagIndex_ is
// kept, so entries must not move when other tags are added.
void World::OnTagChanged(GameObject& o) {
    RemoveFromTagIndex(o);
    o.tagList_ = o.tag_ == "Untagged" ? nullptr : &tagIndex_[o.tag_];
    if (o.activeInHierarchy_ && !o.pendingDestroy_)
        AddToTagIndex(o);
}

GameObject* World::FindWithTag(std::string_view tag) const {
    auto it = tagIndex_.find(tag);
    return it == tagIndex_.end() ? nullptr : it->second.first;
}

void World::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end())
        return;
    for (GameObject* o = it->second.first; o; o = o->tagNext_)
        out.push_back(o);
}

GameObject* World::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        // "/Level/Door/Handle" looks for a root named "Level" and hands "Door/Handle" to its
        // transform.
        std::string_view path = nameOrPath.front() == '/' ? nameOrPath.substr(1) : nameOrPath;
        const auto slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        for (const auto& scene : scenes_)
            for (const auto& root : scene->roots_) {
                if (root->name() != rootName || !root->activeInHierarchy_ || root->pendingDestroy_)
                    continue;
                Transform* t = root->transform().Find(path.substr(slash + 1));
                if (t && t->gameObject().activeInHierarchy())
                    return &t->gameObject();
            }
        return nullptr;
    }
    GameObject* found = nullptr;
    ForEachObject(false, [&](GameObject& o) {
        if (!found && o.name() == nameOrPath)
            found = &o;
    });
    return found;
}

} // namespace engine
