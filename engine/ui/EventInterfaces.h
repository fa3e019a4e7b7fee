#pragma once

namespace engine::ui {

class PointerEventData;

// Pointer and drag handlers. A behaviour (or component) implementing one of these hears about
// pointers over its object: the event system finds, from the object hit upwards, the first
// object with an active handler of the kind and calls every such handler on it.

class IPointerEnterHandler {
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;

protected:
    ~IPointerEnterHandler() = default;
};

class IPointerExitHandler {
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;

protected:
    ~IPointerExitHandler() = default;
};

class IPointerDownHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;

protected:
    ~IPointerDownHandler() = default;
};

class IPointerUpHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;

protected:
    ~IPointerUpHandler() = default;
};

// A press and release on the same object, with no drag between them.
class IPointerClickHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;

protected:
    ~IPointerClickHandler() = default;
};

// At the press, on the object that would be dragged.
class IInitializePotentialDragHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;

protected:
    ~IInitializePotentialDragHandler() = default;
};

// Once the pointer has moved past the drag threshold.
class IBeginDragHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;

protected:
    ~IBeginDragHandler() = default;
};

class IDragHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;

protected:
    ~IDragHandler() = default;
};

class IEndDragHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;

protected:
    ~IEndDragHandler() = default;
};

} // namespace engine::ui
