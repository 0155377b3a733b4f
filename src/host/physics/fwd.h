/*
 * Forward declarations that let other headers name the 2D physics types without their definitions.
 */
#pragma once

namespace host {

class BoxCollider2D;
class CircleCollider2D;
class Collider2D;
class EdgeCollider2D;
class LayerMask;
class Physics2D;
class Rigidbody2D;
struct RaycastHit2D;
enum class ForceMode2D;
enum class RigidbodyType2D;

}  // namespace host
