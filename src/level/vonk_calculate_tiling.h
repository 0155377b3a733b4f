#pragma once

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class SpriteRenderer;
}

/// Works out how often a stretched object's texture would repeat instead of stretching:
/// scale / Offset times on each axis, kept in `textureScale`. No renderer draws it: no
/// level needs a repeated texture, because the level builder lays ground, platforms and
/// walls out as one sprite per tile. A level that stretches a textured object would first
/// need the sprite renderer to repeat its image by `textureScale`.
class Vonk_CalculateTiling : public host::Behaviour {
public:
    /// The renderer that draws the repeated texture.
    host::Ref<host::SpriteRenderer> rend;
    /// The object's local scale, taken before the first frame.
    host::Vector3 scale;
    /// The size of one texture tile in local-scale units; keep x and y above 0.
    host::Vector3 Offset = host::Vector3::one();
    /// How many times the texture repeats across and up; (1, 1) until computed.
    host::Vector2 textureScale{1, 1};

    /// Fills a missing renderer from the same object and a zero scale from the transform.
    void Awake() override;
    /// Computes textureScale from the local scale; a non-positive Offset axis stretches
    /// instead of repeating, with a warning.
    void Start() override;
};
