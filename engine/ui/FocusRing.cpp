/*
 * Builds the ring's objects on demand and fits them to a screen rectangle. Show calls Create when
 * a piece is missing, converts the rectangle to canvas units and switches the root on. Hide only
 * deactivates the root, so the next Show reuses the same objects.
 */
#include "engine/ui/FocusRing.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNavigationSettings.h"

namespace engine::ui {

namespace {

constexpr int kTopOrder = 32767;

} // namespace

void FocusRing::Create() {
    GameObject* root = world_.CreateGameObject("FocusRing");
    world_.DontDestroyOnLoad(root);
    root->AddComponent<RectTransform>();
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->SetSortingLayerID(std::max(0, SortingLayer::count() - 1));
    canvas->sortingOrder = kTopOrder;

    GameObject* frame = world_.CreateGameObject("Frame");
    frame->transform().SetParent(&root->transform(), false);
    auto* rect = frame->AddComponent<RectTransform>();
    // With both anchors and the pivot at zero, the anchored position is the frame's lower left
    // corner and the size delta its whole size, as Show assumes.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({0.0f, 0.0f});
    rect->SetPivot({0.0f, 0.0f});
    Image* image = frame->AddComponent<Image>();
    image->imageType = ImageType::Sliced;
    image->raycastTarget = false;

    root_ = root;
    canvas_ = canvas;
    image_ = image;
    // Makes the next Show copy sprite and colour to the new image.
    applied_ = nullptr;
}

void FocusRing::Show(const Rect& screenRect, float scale, const UiNavigationSettings& settings) {
    if (!root_ || !canvas_ || !image_) {
        // A root that outlived its canvas or image is destroyed first, or two rings would exist.
        if (GameObject* stale = root_.get())
            world_.Destroy(stale);
        Create();
    }
    // The last floor keeps the divisions below away from zero.
    const float s = std::max({scale, settings.ringMinScale, 1e-3f});
    canvas_->scaleFactor = s;
    Image& image = *image_;
    if (applied_ != &settings) {
        image.sprite = settings.ringSprite;
        image.color = settings.ringColor;
        applied_ = &settings;
    }
    RectTransform* rect = image.rectTransform();
    const glm::vec2 pad(settings.ringPadding);
    // At scale 2 with padding 4, a rectangle at x 100 and 200 wide gives position 46 and width
    // 108.
    rect->SetAnchoredPosition(screenRect.min() / s - pad);
    rect->SetSizeDelta(screenRect.size() / s + 2.0f * pad);
    if (!root_->activeSelf())
        root_->SetActive(true);
}

void FocusRing::Hide() {
    if (GameObject* root = root_.get(); root && root->activeSelf())
        root->SetActive(false);
}

Image* FocusRing::image() const {
    return image_.get();
}

bool FocusRing::visible() const {
    const GameObject* root = root_.get();
    return root && root->activeInHierarchy();
}

} // namespace engine::ui
