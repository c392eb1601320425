/*
 * Runs tweens in reusable numbered slots, each with a heap-allocated entry and a generation that
 * goes up when its tween ends. A handle finds its entry only while system serial, slot and
 * generation all match, so an old handle cannot reach a later tween in the same slot. The Tween
 * functions build calls that turn a factor into a value; Animate steps each live entry through
 * delay, begin and cycles and feeds it that factor. Entries that end during a pass stay allocated
 * until the loop is over, because their own callbacks may still be running.
 */
#include "platform/anim/TweenSystem.h"

#include <cassert>
#include <cmath>

#include "platform/runtime/Log.h"

namespace qz {
namespace {

TweenSystem* g_current = nullptr;
// Starts at 1 so that a default handle, whose serial is 0, matches no system.
uint64_t g_nextSerial = 1;
// Slack for sums of frame deltas that should land exactly on a tween's end.
constexpr double kTimeSlack = 1e-6;

} // namespace

TweenSystem::TweenSystem(Engine& engine) : engine_(engine), serial_(g_nextSerial++) {
    assert(!g_current && "only one TweenSystem may exist at a time");
    g_current = this;
    engine_.AddSystem(this, SystemOrder::Tweens);
}

TweenSystem::~TweenSystem() {
    engine_.RemoveSystem(this);
    if (g_current == this) g_current = nullptr;
}

TweenSystem* TweenSystem::Current() {
    return g_current;
}

TweenHandle TweenSystem::Start(TweenSpec def) {
    assert(def.apply && "a tween needs something to apply its value to");
    uint32_t index;
    // A reused slot keeps its raised generation, which is what tells the new tween from the old
    // one.
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.push_back({});
    }
    auto e = std::make_unique<Entry>();
    if (def.owner) {
        e->owner = def.owner->SelfRef();
        // Kept apart from the reference so that OwnerGone can tell a tween whose owner has died
        // from one that never had an owner.
        e->owned = true;
    }
    e->createdFrame = engine_.time.frameCount;
    e->duration = std::max(0.0, double(def.duration));
    e->begin = std::move(def.begin);
    e->apply = std::move(def.apply);
    slots_[index].entry = std::move(e);
    return TweenHandle(serial_, index, slots_[index].generation);
}

TweenSystem::Entry* TweenSystem::Find(const TweenHandle& h) {
    if (h.system_ != serial_ || h.index_ >= slots_.size()) return nullptr;
    Slot& s = slots_[h.index_];
    if (s.generation != h.generation_ || !s.entry || !s.entry->alive) return nullptr;
    return s.entry.get();
}

bool TweenSystem::OwnerGone(const Entry& e) const {
    if (!e.owned) return false;
    GameObject* o = e.owner.get();
    return !o || o->destroyed();
}

// Factor at the end of the last cycle. A yoyo of 2 cycles goes out and back and so ends at 0; one
// of 3 cycles ends at 1.
float TweenSystem::EndProgress(const Entry& e) const {
    if (e.loopType == LoopType::Yoyo && e.loops > 0 && e.loops % 2 == 0) return 0.0f;
    return 1.0f;
}

// Returns false once the tween has ended and leaves the bookkeeping and the completion call to
// Animate.
bool TweenSystem::Step(Entry& e, double dt) {
    if (!e.begun) {
        if (e.delayLeft > 0) {
            e.delayLeft -= dt;
            if (e.delayLeft > kTimeSlack) return true;
            // Time beyond the delay counts toward the tween: with 0.1 s left, a 0.25 s frame
            // starts it at 0.15 s.
            dt = std::max(0.0, -e.delayLeft);
            e.delayLeft = 0;
        }
        e.begun = true;
        if (e.begin) e.begin();
        // The begin call may have killed this very tween.
        if (!e.alive) return false;
    }
    e.elapsed += dt;
    if (e.duration <= 0) {
        e.apply(EndProgress(e));
        return false;
    }
    // The end factor is applied without the curve, so the value lands on its end however far the
    // last frame overshoots.
    if (e.loops > 0 && e.elapsed + kTimeSlack >= e.duration * e.loops) {
        e.apply(EndProgress(e));
        return false;
    }
    // With a duration of 1 s, 1.25 s elapsed is cycle 1 at p = 0.25. A yoyo runs odd cycles
    // backward, so the curve gets 0.75 and the way back retraces the way out.
    double cycle = std::floor(e.elapsed / e.duration);
    float p = float((e.elapsed - cycle * e.duration) / e.duration);
    bool forward = e.loopType == LoopType::Restart || std::fmod(cycle, 2.0) == 0.0;
    e.apply(ApplyEase(e.ease, forward ? p : 1.0f - p));
    return true;
}

void TweenSystem::Finish(uint32_t index, bool complete) {
    Entry& e = *slots_[index].entry;
    // Marked dead before any call runs, so a callback that kills this tween again finds nothing
    // and cannot finish it twice.
    e.alive = false;
    slots_[index].generation++;
    if (complete) {
        // A tween killed during its delay has not read its start value yet, and a yoyo with an
        // even count needs it because it ends there.
        if (!e.begun) {
            e.begun = true;
            if (e.begin) e.begin();
        }
        e.apply(EndProgress(e));
        // Moved out first: the call may start tweens that reuse storage.
        std::function<void()> done = std::move(e.onComplete);
        if (done) done();
    }
    Free(index);
}

void TweenSystem::Free(uint32_t index) {
    // Animate may be inside this entry's own callback, so the entry has to outlive the pass.
    if (animating_) {
        pendingFree_.push_back(index);
        return;
    }
    slots_[index].entry.reset();
    freeSlots_.push_back(index);
}

void TweenSystem::KillTweensOf(const GameObject& owner, bool complete) {
    // Index loop, because completion calls may start tweens and grow the list. Tweens started
    // without an owner are not matched.
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Entry* e = slots_[i].entry.get();
        if (e && e->alive && e->owned && e->owner.get() == &owner) Finish(i, complete);
    }
}

size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (const Slot& s : slots_)
        n += (s.entry && s.entry->alive) ? 1 : 0;
    return n;
}

void TweenSystem::Animate(float dt) {
    animating_ = true;
    // Index loop: tweens may be started (and slots added) by the values they set.
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Entry* e = slots_[i].entry.get();
        if (!e || !e->alive) continue;
        if (OwnerGone(*e)) {
            Finish(i, false);
            continue;
        }
        // A tween started during this frame only shows its start; its time runs from the next
        // frame on, as a wait begun in the same frame does.
        double step = e->createdFrame == engine_.time.frameCount ? 0.0 : double(dt);
        // The calls made in here may grow `slots_`, which moves the slots but not the entries, as
        // those are held by pointer.
        bool running = Step(*e, step);
        e = slots_[i].entry.get();
        // A tween killed from its own calls has already been through Finish; the alive test keeps
        // it from completing a second time.
        if (!running && e->alive) {
            e->alive = false;
            slots_[i].generation++;
            std::function<void()> done = std::move(e->onComplete);
            if (done) done();
            Free(i);
        }
    }
    animating_ = false;
    for (uint32_t i : pendingFree_) {
        slots_[i].entry.reset();
        freeSlots_.push_back(i);
    }
    pendingFree_.clear();
}

// --- TweenHandle

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenSystem* s = TweenSystem::Current())
        if (auto* e = s->Find(*this)) e->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Once the tween has begun its delay is spent, and a new one is ignored.
    if (TweenSystem* s = TweenSystem::Current())
        if (auto* e = s->Find(*this); e && !e->begun) e->delayLeft = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (TweenSystem* s = TweenSystem::Current())
        if (auto* e = s->Find(*this)) {
            // 0 becomes 1 and -5 becomes -1, so Step sees either a positive count or -1.
            e->loops = count < 0 ? -1 : std::max(1, count);
            e->loopType = type;
            if (e->loops < 0 && e->duration <= 0)
                Log::Warning("an endless tween of no duration ends at once instead of repeating");
        }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> call) {
    if (TweenSystem* s = TweenSystem::Current())
        if (auto* e = s->Find(*this)) e->onComplete = std::move(call);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (TweenSystem* s = TweenSystem::Current())
        if (auto* e = s->Find(*this)) {
            // A dead owner's value must not be touched, even to complete it.
            s->Finish(index_, complete && !s->OwnerGone(*e));
        }
}

bool TweenHandle::IsActive() const {
    TweenSystem* s = TweenSystem::Current();
    return s && s->Find(*this) != nullptr;
}

// --- Starting tweens

namespace {

// The empty handle returned on failure accepts setters and ignores them, so chained calls need no
// check.
TweenHandle StartOnCurrent(TweenSpec def) {
    TweenSystem* s = TweenSystem::Current();
    if (!s) {
        Log::Error("no tween system runs; the tween is not started");
        return {};
    }
    return s->Start(std::move(def));
}

} // namespace

// Factors outside 0 to 1 carry the value past its ends: from 0 to 10, a factor of 1.1 sets 11.
TweenHandle TweenFloat(GameObject* owner, float from, float to, float seconds,
                       std::function<void(float)> set) {
    return StartOnCurrent({owner, seconds, nullptr,
                           [from, to, set = std::move(set)](float k) { set(from + (to - from) * k); }});
}

TweenHandle TweenFloatFrom(GameObject* owner, std::function<float()> get, float to, float seconds,
                           std::function<void(float)> set) {
    // Shared by both calls: the first stores the start value when the delay is over, the second
    // reads it on each step.
    auto from = std::make_shared<float>(0.0f);
    return StartOnCurrent({owner, seconds, [from, get = std::move(get)] { *from = get(); },
                           [from, to, set = std::move(set)](float k) { set(*from + (to - *from) * k); }});
}

TweenHandle TweenVec2(GameObject* owner, glm::vec2 from, glm::vec2 to, float seconds,
                      std::function<void(glm::vec2)> set) {
    return StartOnCurrent({owner, seconds, nullptr,
                           [from, to, set = std::move(set)](float k) { set(from + (to - from) * k); }});
}

TweenHandle TweenVec3(GameObject* owner, glm::vec3 from, glm::vec3 to, float seconds,
                      std::function<void(glm::vec3)> set) {
    return StartOnCurrent({owner, seconds, nullptr,
                           [from, to, set = std::move(set)](float k) { set(from + (to - from) * k); }});
}

TweenHandle TweenLocalPosition(GameObject& target, glm::vec3 to, float seconds) {
    // The tween is dropped before `target` is freed, so the raw pointer is safe in the calls.
    GameObject* t = &target;
    auto from = std::make_shared<glm::vec3>(0.0f);
    return StartOnCurrent(
        {t, seconds, [t, from] { *from = t->transform.localPosition; },
         [t, from, to](float k) { t->transform.localPosition = *from + (to - *from) * k; }});
}

TweenHandle TweenScale(GameObject& target, glm::vec3 to, float seconds) {
    GameObject* t = &target;
    // The 1 is replaced by the real scale before the first apply. Starting this tween does not
    // stop an earlier one on the same object; both keep writing the scale, and the one in the
    // higher slot writes last in each pass.
    auto from = std::make_shared<glm::vec3>(1.0f);
    return StartOnCurrent({t, seconds, [t, from] { *from = t->transform.localScale; },
                           [t, from, to](float k) { t->transform.localScale = *from + (to - *from) * k; }});
}

} // namespace qz
