#pragma once

#include <string>
#include <string_view>

namespace engine {

class Animator;
class Behaviour;
class TypeInfo;

// What an animation event passes to the method it calls.
struct AnimationEventArgs {
    std::string_view function;
    float floatParameter = 0;
    int intParameter = 0;
    std::string_view stringParameter;
    Animator* animator = nullptr;
};

// Methods of behaviour types that animation events may call by name. Register them in the
// type's source file:
//
//     ENGINE_ANIMATION_EVENT(ShareUI, ExpendFinished);
//
// The method may take nothing, a float, an int, a std::string_view or const std::string& (the
// event's parameter of that kind), or const AnimationEventArgs&. A method registered for a type
// is found for the types derived from it too.
class AnimationEvents {
public:
    using Handler = void (*)(Behaviour&, const AnimationEventArgs&);

    // A small number that stands for a method name, the same for every call with that name.
    static int Intern(std::string_view function);
    static const std::string& Name(int id);

    static bool Register(const TypeInfo& type, std::string_view function, Handler handler);
    // The handler `type` (or its nearest base that has one) registered for `id`; null if none.
    static Handler Find(const TypeInfo& type, int id);
};

namespace detail {
// The event's parameter of the kind the method takes; C may be a base of T.
template <class T, class C, class R>
void CallAnimationEvent(T& t, R (C::*m)(), const AnimationEventArgs&) {
    (t.*m)();
}
template <class T, class C, class R>
void CallAnimationEvent(T& t, R (C::*m)(float), const AnimationEventArgs& a) {
    (t.*m)(a.floatParameter);
}
template <class T, class C, class R>
void CallAnimationEvent(T& t, R (C::*m)(int), const AnimationEventArgs& a) {
    (t.*m)(a.intParameter);
}
template <class T, class C, class R>
void CallAnimationEvent(T& t, R (C::*m)(std::string_view), const AnimationEventArgs& a) {
    (t.*m)(a.stringParameter);
}
template <class T, class C, class R>
void CallAnimationEvent(T& t, R (C::*m)(const std::string&), const AnimationEventArgs& a) {
    (t.*m)(std::string(a.stringParameter));
}
template <class T, class C, class R>
void CallAnimationEvent(T& t, R (C::*m)(const AnimationEventArgs&), const AnimationEventArgs& a) {
    (t.*m)(a);
}
} // namespace detail

} // namespace engine

#define ENGINE_ANIM_EVENT_CONCAT2(a, b) a##b
#define ENGINE_ANIM_EVENT_CONCAT(a, b) ENGINE_ANIM_EVENT_CONCAT2(a, b)

#define ENGINE_ANIMATION_EVENT(Type, Method)                                                       \
    static const bool ENGINE_ANIM_EVENT_CONCAT(engineAnimationEvent_, __LINE__) =                  \
        ::engine::AnimationEvents::Register(                                                       \
            Type::StaticType(), #Method,                                                           \
            [](::engine::Behaviour& target, const ::engine::AnimationEventArgs& args) {            \
                ::engine::detail::CallAnimationEvent(static_cast<Type&>(target), &Type::Method,    \
                                                     args);                                        \
            })
