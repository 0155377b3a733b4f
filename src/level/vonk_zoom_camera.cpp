#include "level/vonk_zoom_camera.h"

#include "host/physics/collider2d.h"
#include "host/platformer/camera_controller.h"

void Vonk_ZoomCamera::OnTriggerEnter2D(host::Collider2D* other) {
    if (!other || !other->CompareTag("Player")) return;
    host::CameraController* camera = host::CameraController::Instance();
    if (!camera) return;
    // Equal bounds pin the speed-dependent zoom to one size.
    camera->MinimumZoom = zoomValue;
    camera->MaximumZoom = zoomValue;
}
