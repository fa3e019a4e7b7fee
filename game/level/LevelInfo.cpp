/*
 * Moves the level upwards one physics step at a time. Sections are joined first, each shifted by
 * the height of those already there, and then totalled once the stack is complete. From then on a
 * step eases the speed towards its target, moves the progress and the scroller, and wakes the
 * enemies whose marks were reached. A woken enemy can add key objects, which bring the target
 * speed to 0 until they are gone. The lists hold references that can go empty, so the loops test
 * them before use.
 */
#include "game/level/LevelInfo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/combat/FighterBase.h"
#include "game/core/GameManager.h"
#include "game/level/EnemySpawnIndicator.h"
#include "game/level/LevelSectionInfo.h"
#include "game/level/LevelStatistics.h"
#include "game/movement/BouncingCollider.h"
#include "game/spawn/MultipleSpawner.h"

namespace Vexa {

namespace {

// The speed a section gets when neither it nor any section below it has a usable one.
constexpr float kFallbackSpeed = 1.0f;

// The finite test matters as well as the sign: an infinite speed would pass a bare comparison and
// throw the progress out of range.
bool UsableSpeed(float speed) {
    return std::isfinite(speed) && speed > 0;
}

// An object waiting for destruction can still be reached through its reference, so a null test
// alone would count it as living.
bool Exists(const engine::GameObject* o) {
    return o && !o->isPendingDestroy();
}

// A duplicate would have its mark raised twice in Concatent(). The order of first appearance is
// kept, because the last section record found there wins.
void AddOnce(engine::GameObject* object, std::vector<engine::GameObject*>& out) {
    if (object && std::find(out.begin(), out.end(), object) == out.end())
        out.push_back(object);
}

// The objects a joining section brings, each once: its direct children, and the clones the
// multiple spawners on them made (which sit at the scene root, outside the section).
void GatherJoinedObjects(engine::GameObject& section, std::vector<engine::GameObject*>& out) {
    for (const auto& child : section.children()) {
        AddOnce(child.get(), out);
        for (const MultipleSpawner* spawner : child->GetComponents<MultipleSpawner>())
            for (const auto& clone : spawner->spawnedGameObjects)
                if (clone && !clone->isPendingDestroy())
                    AddOnce(clone.get(), out);
    }
}

// Warns about speeds that would stall the level, naming the section.
void CheckSpeeds(const LevelSectionInfo& section) {
    // The fields are checked one by one at joining time, since a step sees just the single value
    // GetLevelProgressSpeed() returns. Nothing is corrected here; SectionSpeed() does the falling
    // back.
    const std::pair<const char*, float> speeds[] = {
        {"levelProgressSpeed", section.levelProgressSpeed},
        {"levelProgressSpeed_1", section.levelProgressSpeed_1},
        {"levelProgressSpeed_2", section.levelProgressSpeed_2},
        {"levelProgressSpeed_3", section.levelProgressSpeed_3},
    };
    for (const auto& [field, speed] : speeds)
        if (!UsableSpeed(speed))
            engine::Log::Warning("[LevelInit] section {0}: {1} is {2}; the section is crossed at "
                                 "the speed of the section below it",
                                 section.gameObject().name(), field, speed);
}

} // namespace

ENGINE_REFLECT(LevelInfo, engine::Behaviour, r) {
    // The level moves before anything that reads its progress in the same step.
    r.ExecutionOrder(-1000);
    r.Field("levelScroller", &LevelInfo::levelScroller)
        .Field("DelayProgress", &LevelInfo::DelayProgress)
        .Field("delayedProgress", &LevelInfo::delayedProgress)
        .Field("scrollingDelta", &LevelInfo::scrollingDelta)
        .Field("progressKeyGameObject", &LevelInfo::progressKeyGameObject)
        .Field("pauseProgressTarget", &LevelInfo::pauseProgressTarget)
        .Field("currentLevelProgressSpeed", &LevelInfo::currentLevelProgressSpeed)
        .Field("targetLevelProgressSpeed", &LevelInfo::targetLevelProgressSpeed)
        .Field("progress", &LevelInfo::progress)
        .Field("sections", &LevelInfo::sections);
}

ENGINE_REFLECT(LevelScroller, engine::Behaviour, r) {}

// The result relies on Awake running inside AddComponent: if it ran later, the first call would
// return null.
LevelInfo* LevelInfo::Instance() {
    if (instance_)
        return instance_;
    engine::World* world = engine::World::CurrentOrNull();
    if (!world)
        return nullptr;
    // Awake registers the new component as the instance.
    world->CreateGameObject("LevelInfo")->AddComponent<LevelInfo>();
    return instance_;
}

// The first instance stays registered; a second one does not replace it.
void LevelInfo::Awake() {
    if (!instance_)
        instance_ = this;
    engine::GameObject* scroller = world().CreateGameObject("LevelScroller");
    scroller->AddComponent<LevelScroller>();
    levelScroller = scroller;
}

// Takes one step ahead of the first FixedUpdate. The flag keeps a later disable and enable from
// adding extra progress or installing the bouncing colliders again.
void LevelInfo::OnEnable() {
    if (steppedOnce_)
        return;
    steppedOnce_ = true;
    StepProgress(static_cast<float>(world().time().fixedDeltaTime));
    BouncingCollider::InstallToLevel();
}

void LevelInfo::FixedUpdate() {
    StepProgress(static_cast<float>(world().time().fixedDeltaTime));
}

void LevelInfo::OnDestroy() {
    engine::Log::Info("{0} destroyed", gameObject().name());
    if (GameManager::Instance)
        GameManager::Instance->SaveConfig();
    // Only the registered instance clears the pointer. Left set, it would make Instance() and
    // Find() hand out a destroyed component.
    if (instance_ == this)
        instance_ = nullptr;
}

void LevelInfo::Concatent(engine::GameObject& levelSecInfo) {
    engine::Log::Info("[LevelInit] begin concatent");
    // Read before the new section enters the list, so it covers just the sections below. On top of
    // heights 100 and 80, an absolute mark of 15 becomes 195 and the section's offset 180.
    const float below = Height();
    std::vector<engine::GameObject*> joined;
    GatherJoinedObjects(levelSecInfo, joined);
    // The last joined object that carries a section record stands for the section; otherwise
    // the object itself. Relative marks moved with the section's placement already.
    LevelSectionInfo* section = nullptr;
    for (engine::GameObject* object : joined) {
        if (auto* indicator = object->GetComponent<EnemySpawnIndicator>();
            indicator && !indicator->relative)
            indicator->_spawnProgress += below;
        if (auto* s = object->GetComponent<LevelSectionInfo>())
            section = s;
    }
    if (!section)
        section = levelSecInfo.GetComponent<LevelSectionInfo>();
    if (!section) {
        engine::Log::Error("[LevelInit] {0} has no LevelSectionInfo to join", levelSecInfo.name());
        return;
    }
    section->offset = below;
    const engine::Scene* scene = levelSecInfo.scene();
    engine::Log::Info("[LevelInit] add level secInfo: {0}  :  {1}", section->gameObject().name(),
                      scene ? scene->name() : std::string());
    // The order of this list is the stacking order: CurrentSectionIndex() adds up the heights from
    // the front.
    sections.emplace_back(section);
    CheckSpeeds(*section);
    engine::Log::Info("[LevelInit] end concatent");
}

// Belongs after the last Concatent(): the totals and the height cover only what has joined by
// then, and a mark that fits the full level would be pulled down to a partial height.
void LevelInfo::OnAllSectionLoaded() {
    int enemies = 0, loadouts = 0, bossCores = 0;
    for (const auto& ref : sections) {
        if (!ref)
            continue;
        enemies += ref->sectionStatistas.enemyCount;
        loadouts += ref->sectionStatistas.loadoutCount;
        bossCores += ref->sectionStatistas.bossCoreCount;
    }
    LevelStatistics::SetTotalEnemyCount(enemies);
    LevelStatistics::SetTotalWingmanCount(loadouts);
    LevelStatistics::Instance().totalBossCore = bossCores;
    engine::Log::Info("level total enemy count: {0}", enemies);
    engine::Log::Info("level total wingman count: {0}", loadouts);
    engine::Log::Info("level total bossCore count: {0}", bossCores);

    // Marks outside the level: those below it wake on the next step by themselves; those above
    // it (or not a number) would never be reached while the fighter is in the level, so they
    // wake at its top.
    const float height = Height();
    for (const auto& section : sections) {
        if (!section)
            continue;
        for (const auto& ref : section->enemies) {
            engine::GameObject* object = ref.get();
            auto* indicator = object ? object->GetComponent<EnemySpawnIndicator>() : nullptr;
            if (!indicator)
                continue;
            const float mark = indicator->spawnProgress();
            // NaN fails this comparison and also `mark <= height`, which is why the next test is
            // written in negated form. With a height of 200, a mark of 260 becomes 200 and one of
            // exactly 200 stays as it is.
            if (mark < 0) {
                engine::Log::Warning(
                    "[LevelInit] {0} spawnProgress {1} is below 0; it wakes at once",
                    object->name(), mark);
            } else if (!(mark <= height)) {
                engine::Log::Warning("[LevelInit] {0} spawnProgress {1} is above the level height "
                                     "{2}; it wakes at the top",
                                     object->name(), mark, height);
                // The setter keeps relative marks right: for a height of 200 and an object at y
                // 150, it stores 50.
                indicator->SetSpawnProgress(height);
            }
        }
    }
}

// Removes every entry for the object, as more than one woken enemy may have listed it. Once the
// list is empty, the next step sets the target back to the section's speed.
void LevelInfo::OnGamePlayObjectDead(engine::GameObject* go) {
    std::erase_if(progressKeyGameObject, [go](const auto& ref) { return ref.get() == go; });
}

// The target is the present progress, so the hold applies from the next step, though the level
// still brakes gradually. It replaces a target set earlier by an enemy. An object added twice is
// released by a single stop.
void LevelInfo::PauseProgressByUI(engine::GameObject* uiObj) {
    pauseProgressTarget = progress;
    progressKeyGameObject.emplace_back(uiObj);
}

void LevelInfo::StopPauseProgressByUI(engine::GameObject* uiObj) {
    OnGamePlayObjectDead(uiObj);
}

// Generation and slot are packed into one key: generation 2 with slot 5 gives 0x200000005. The
// generation keeps apart ids that share a slot, and insert() reports true only for a new key.
bool LevelInfo::CountOnce(const engine::Object& counted) {
    const engine::ObjectId id = counted.instanceId();
    return counted_.insert((std::uint64_t{id.generation} << 32) | id.slot).second;
}

// The order counts: pending enemies are carried before marks are compared, marks are compared with
// the new progress, and the hold is recorded last, when this step's speed and target are settled.
void LevelInfo::StepProgress(float dt) {
    const int index = CurrentSectionIndex();
    if (Height() == 0 || index < 0)
        return;
    // CurrentSectionIndex() returns only indices whose reference resolves, so no null test is
    // needed here.
    LevelSectionInfo& current = *sections[static_cast<std::size_t>(index)];
    const float speed = SectionSpeed(index);
    // Squaring makes a start from rest or a full stop cover about half a unit at whatever speed:
    // at speed 2 it takes 0.5 s, at speed 4 it takes 0.25 s. With dt 0.02 and speed 2 the change
    // is 0.08 per step; a smaller gap is closed exactly, so the speed really reaches the 0 that
    // RecordHold() tests for.
    const float acceleration = speed * speed;

    // The speed moves towards the target chosen in the previous step.
    if (std::abs(targetLevelProgressSpeed - currentLevelProgressSpeed) < acceleration * dt)
        currentLevelProgressSpeed = targetLevelProgressSpeed;
    else
        currentLevelProgressSpeed += targetLevelProgressSpeed > currentLevelProgressSpeed
                                         ? acceleration * dt
                                         : -acceleration * dt;

    // A key object destroyed without dying must not hold the level for good.
    std::erase_if(progressKeyGameObject, [](const auto& ref) { return !Exists(ref.get()); });
    // Key objects alone do not brake the level; the progress must also have reached the pause
    // target. Until then it runs on at full speed, and it comes to rest slightly beyond the target
    // because braking starts there.
    targetLevelProgressSpeed =
        !progressKeyGameObject.empty() && progress >= pauseProgressTarget ? 0.0f : speed;

    const float oldProgress = progress;
    const float next = progress + dt * currentLevelProgressSpeed;
    // Measured from the rounded sum instead of taken as dt times speed, so that what is carried
    // along matches what the progress gains.
    const float delta = next - progress;
    scrollingDelta = glm::vec3(0.0f, delta, 0.0f);
    // Must come before waking. If the progress goes from 100 to 101, a pending mark at 100.5 moves
    // to 101.5 and stays ahead; uncarried, it would be reached in this step.
    if (DelayProgress > 0) {
        delayedProgress += delta;
        CarryPendingEnemies(current, oldProgress, delta);
    }
    progress = next;
    WakeReachedEnemies();
    if (engine::GameObject* scroller = levelScroller.get())
        scroller->transform().SetPosition(glm::vec3(0.0f, progress, 0.0f));
    RecordHold(oldProgress);
    // Progress set aside does not count towards the end: with a height of 300 and 20 set aside,
    // the level finishes at 320.
    if (progress - delayedProgress >= Height())
        TellFighterLevelFinished();
}

void LevelInfo::CarryPendingEnemies(LevelSectionInfo& current, float oldProgress, float delta) {
    // Pending enemies of the current section keep their distance ahead of the view; a
    // relative mark moves with its object.
    for (const auto& ref : current.enemies) {
        engine::GameObject* object = ref.get();
        if (!Exists(object) || object->activeSelf())
            continue;
        auto* indicator = object->GetComponent<EnemySpawnIndicator>();
        // A mark at or below the old progress is already due, so its object stays where it is and
        // wakes in this step.
        if (!indicator || indicator->spawnProgress() <= oldProgress)
            continue;
        engine::Transform& t = object->transform();
        t.SetPosition(t.position() + scrollingDelta);
        // A relative mark has already gained delta through the new position; adding it here too
        // would count the move twice.
        if (!indicator->relative)
            indicator->_spawnProgress += delta;
    }
}

void LevelInfo::WakeReachedEnemies() {
    // By index throughout: what a woken object does when it wakes may add to these lists.
    for (std::size_t s = 0; s < sections.size(); ++s) {
        LevelSectionInfo* section = sections[s].get();
        if (!section)
            continue;
        // Whether some entry has to leave the list this step (most steps none does).
        bool prune = false;
        // The size is read afresh on each round, so entries appended by a waking object are
        // examined in the same pass. Iterators could be left dangling when the vector grows.
        for (std::size_t i = 0; i < section->enemies.size(); ++i) {
            engine::GameObject* object = section->enemies[i].get();
            if (!Exists(object) || object->activeSelf()) {
                prune = true;
                continue;
            }
            // Held as a Ref because activating the object may remove this component; it is
            // resolved again after SetActive before its fields are read.
            engine::Ref<EnemySpawnIndicator> indicator =
                object->GetComponent<EnemySpawnIndicator>();
            if (!indicator)
                continue;
            const float mark = indicator->spawnProgress();
            // A mark equal to the progress counts as reached, which lets a mark lowered to the
            // level height wake when the progress gets there.
            if (mark > progress)
                continue;
            prune = true;
            engine::Log::Info("[progress] spawn {0} at {1} spawnProgress {2}", object->name(),
                              progress, mark);
            object->SetActive(true);
            // The newest waker sets the target for the whole hold, while its keys join those
            // already listed. Waking at progress 50.3 with an offset of 10 gives a target of 60.3.
            // With no key objects listed, the target has no effect.
            if (EnemySpawnIndicator* woken = indicator.get(); woken && woken->pauseProgress) {
                pauseProgressTarget = progress + woken->pauseProgressTargetOffset;
                progressKeyGameObject.insert(progressKeyGameObject.end(),
                                             woken->progressKeyObjects.begin(),
                                             woken->progressKeyObjects.end());
            }
        }
        if (!prune)
            continue;
        // Woken entries go, and so do entries someone else activated once their mark is passed.
        std::erase_if(section->enemies, [this](const auto& ref) {
            engine::GameObject* object = ref.get();
            if (!Exists(object))
                return true;
            const auto* indicator = object->GetComponent<EnemySpawnIndicator>();
            // An object activated early stays listed while its mark lies ahead, so if it is put to
            // sleep again the mark can still wake it. Entries without an indicator stay until
            // their object is gone.
            return indicator && indicator->spawnProgress() <= progress;
        });
    }
}

// A hold opens when both the speed and its target are 0 with key objects present, and closes in
// the first step with a positive speed. A new one is added only when none is open, so just the
// last entry can be open.
void LevelInfo::RecordHold(float oldProgress) {
    const bool atRest = currentLevelProgressSpeed == 0 && targetLevelProgressSpeed == 0 &&
                        !progressKeyGameObject.empty();
    // Tests whether a value is present, not what it is: a hold that resumed at progress 0 still
    // counts as closed.
    const bool open = !holds_.empty() && !holds_.back().resumedAt;
    if (atRest && !open) {
        ProgressHold& hold = holds_.emplace_back();
        hold.stoppedAt = progress;
        hold.stoppedTime = world().time().time;
        // Names are copied as text, so the record outlasts the objects, which are usually gone by
        // the time it is read.
        for (const auto& key : progressKeyGameObject)
            if (const engine::GameObject* object = key.get())
                hold.keys.push_back(object->name());
    } else if (open && currentLevelProgressSpeed > 0) {
        // The progress has already moved in this step, so the resting point is the value from
        // before it.
        holds_.back().resumedAt = oldProgress;
        holds_.back().resumedTime = world().time().time;
    }
}

void LevelInfo::TellFighterLevelFinished() {
    if (levelFinishCalled_)
        return;
    // Until there is a fighter to tell (it may be waiting to be revived), ask again each step.
    engine::GameObject* player = world().FindWithTag("Player");
    // The tagged object may sit below the one that carries the fighter, hence the search through
    // its parents.
    FighterBase* fighter = player ? player->GetComponentInParent<FighterBase>() : nullptr;
    if (!fighter)
        return;
    // Set before the call, so a progress step run from inside it cannot tell the fighter twice.
    levelFinishCalled_ = true;
    fighter->OnLevelFinished();
}

// Summed afresh on each call. A section whose reference has gone empty drops out here just as in
// CurrentSectionIndex(), so the two agree on where the level ends.
float LevelInfo::Height() const {
    float height = 0;
    for (const auto& ref : sections)
        if (ref)
            height += ref->height;
    return height;
}

int LevelInfo::CurrentSectionIndex() const {
    int last = -1;
    float sum = 0;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const LevelSectionInfo* section = sections[i].get();
        if (!section)
            continue;
        // The ranges are half open. With heights 100 and 80, progress 99.9 gives index 0 and 100
        // gives index 1; 180 matches neither and falls through to the last section. A section of
        // height 0 is never matched here.
        if (progress >= sum && progress < sum + section->height)
            return static_cast<int>(i);
        sum += section->height;
        last = static_cast<int>(i);
    }
    return last;
}

LevelSectionInfo* LevelInfo::CurrentSection() const {
    const int index = CurrentSectionIndex();
    return index < 0 ? nullptr : sections[static_cast<std::size_t>(index)].get();
}

// The result is finite and positive whatever the section data says. For speeds 2, 0 and NaN from
// the bottom up, index 2 walks down to 2; if the bottom one were 0 too, the fallback would apply.
float LevelInfo::SectionSpeed(int index) const {
    for (int i = index; i >= 0; --i)
        if (const LevelSectionInfo* section = sections[static_cast<std::size_t>(i)].get())
            if (const float speed = section->GetLevelProgressSpeed(); UsableSpeed(speed))
                return speed;
    return kFallbackSpeed;
}

float LevelInfo::Width() const {
    const LevelSectionInfo* s = CurrentSection();
    return s ? s->width : 0.0f;
}

float LevelInfo::PlayableWidth() const {
    const LevelSectionInfo* s = CurrentSection();
    return s ? s->playableWidth : 0.0f;
}

// Falls back to 1 where the widths fall back to 0, so dividing by it is defined even without a
// section.
float LevelInfo::PlayableHeight() const {
    const LevelSectionInfo* s = CurrentSection();
    return s ? s->playableHeight : 1.0f;
}

// The level is centred on x = 0: a width of 10 spans -5 to 5. Without a section both edges meet at
// 0.
float LevelInfo::LeftBound() const {
    return -Width() / 2;
}
float LevelInfo::RightBound() const {
    return Width() / 2;
}
float LevelInfo::PlayableLeftBound() const {
    return -PlayableWidth() / 2;
}
float LevelInfo::PlayableRightBound() const {
    return PlayableWidth() / 2;
}

// The section is looked up once, so both sizes come from the same one. At progress 40, a playable
// area 8 wide and 12 high gives {-4, 40, 8, 12}, and it travels up with the view.
engine::Rect LevelInfo::PlayableRect() const {
    const LevelSectionInfo* s = CurrentSection();
    if (!s)
        return engine::Rect{};
    return engine::Rect{-s->playableWidth / 2, progress, s->playableWidth, s->playableHeight};
}

} // namespace Vexa
