#include "host/platformer/pickable_item.h"

#include "host/physics/collider2d.h"
#include "host/platformer/feedback_player.h"

namespace host {

void PickableItem::OnEnable() { picked_ = false; }

void PickableItem::OnTriggerEnter2D(Collider2D* other) {
    // Contact hooks also reach disabled components; a disabled pickup is not pickable.
    // The hero's body touches; its sensors (a magnet's circle) do not.
    if (!isActiveAndEnabled() || picked_ || !other || !other->CompareTag("Player") ||
        other->isTrigger)
        return;
    picked_ = true;
    GameObject* picker = other->gameObject();
    Pick(picker);
    picked.Invoke();
    if (auto* feedback = gameObject()->GetComponent<FeedbackPlayer>()) {
        const Vector3 at = transform().position();
        feedback->PlayFeedbacks(at);
    }
    if (DisableObjectOnPick) gameObject()->SetActive(false);
}

void PickableItem::Pick(GameObject* /*picker*/) {}

}  // namespace host
