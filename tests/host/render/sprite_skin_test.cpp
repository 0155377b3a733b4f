/*
 * Dresses a small hierarchy of game objects from SVG skins and checks which sprite each renderer
 * ends up holding. The fixture writes two skins that differ only in arm colour and puts a library
 * on the character. Tests choose a skin with SetLibrary, hang resolvers below the character, then
 * compare sprite pointers with what the asset returns. That comparison needs the asset to give the
 * same sprite object when asked twice.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "host/data/resources.h"
#include "host/engine/scene_manager.h"
#include "host/render/sprite_renderer.h"
#include "host/render/sprite_skin.h"
#include "host/render/svg_rasterizer.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace host {
namespace {

/// A skin with an arm whose art hangs below its joint, and a face with two looks.
std::string Skin(const std::string& armColour) {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)svg"
           R"svg(<g id="arm" transform="translate(40,30)"><rect x="-5" y="0" width="10" height="20" fill=")svg" +
           armColour +
           R"svg("/></g><g id="face"><g id="smile"><rect width="4" height="4"/></g>)svg"
           R"svg(<g id="frown"><rect width="6" height="6"/></g></g></svg>)svg";
}

class SpriteSkinTest : public EngineTest {
protected:
    // The engine's own set-up runs first because the character is created in the current scene.
    void SetUp() override {
        EngineTest::SetUp();
        red =
            std::make_shared<SpriteLibraryAsset>("Skin/red", folder.Write("red.svg", Skin("red")));
        blue = std::make_shared<SpriteLibraryAsset>("Skin/blue",
                                                    folder.Write("blue.svg", Skin("blue")));
        character = SceneManager::CurrentScene().CreateGameObject("character");
        library = character->AddComponent<SpriteLibrary>();
    }
    // The shared rasterizer outlives a single test, so it is emptied here to carry no images of
    // this test's files over.
    void TearDown() override {
        SvgRasterizer::Shared().Clear();
        EngineTest::TearDown();
    }
    /// A part object under parent with a renderer and a resolver of that category.
    SpriteResolver* Part(GameObject* parent, const std::string& category,
                         const std::string& label = {}) {
        // The renderer is added before the category is set, since setting it resolves the sprite
        // straight onto the renderer of the same object.
        GameObject* part = SceneManager::CurrentScene().CreateGameObject(category, parent);
        part->AddComponent<SpriteRenderer>();
        auto* resolver = part->AddComponent<SpriteResolver>();
        resolver->SetCategoryAndLabel(category, label);
        return resolver;
    }
    static std::shared_ptr<Sprite> Shown(SpriteResolver* resolver) {
        return resolver->gameObject()->GetComponent<SpriteRenderer>()->sprite;
    }

    test::TempFolder folder;
    std::shared_ptr<SpriteLibraryAsset> red, blue;
    GameObject* character = nullptr;
    SpriteLibrary* library = nullptr;
};

TEST_F(SpriteSkinTest, ResolversShowTheirPartOfTheNearestLibrary) {
    library->SetLibrary(red);
    SpriteResolver* arm = Part(character, "arm");
    // The smile sits two levels below the library, with another resolver between them, so the
    // search has to climb past its direct parent.
    SpriteResolver* smile = Part(Part(character, "face")->gameObject(), "face", "smile");
    EXPECT_EQ(Shown(arm), red->GetSprite("arm"));
    EXPECT_EQ(Shown(smile), red->GetSprite("face", "smile"));
    smile->SetCategoryAndLabel("face", "frown");
    EXPECT_EQ(Shown(smile)->elementId, "frown");
    EXPECT_FALSE(Part(character, "cape")->ResolveSpriteToSpriteRenderer())
        << "a part the skin lacks";
}

TEST_F(SpriteSkinTest, SetLibraryRedressesEveryResolverBelowIncludingInactiveOnes) {
    library->SetLibrary(red);
    SpriteResolver* arm = Part(character, "arm");
    GameObject* hidden = SceneManager::CurrentScene().CreateGameObject("hidden", character);
    SpriteResolver* face = Part(hidden, "face");
    // Switched off before the skin changes, so the new sprite can only arrive if the library also
    // walks inactive children.
    hidden->SetActive(false);
    GameObject* other = SceneManager::CurrentScene().CreateGameObject("pet", character);
    other->AddComponent<SpriteLibrary>()->SetLibrary(red);
    SpriteResolver* petArm = Part(other, "arm");

    library->SetLibrary(blue);
    EXPECT_EQ(Shown(arm), blue->GetSprite("arm"));
    EXPECT_EQ(Shown(face), blue->GetSprite("face"));
    EXPECT_EQ(Shown(petArm), red->GetSprite("arm")) << "dressed by its own library";

    // Taking the skin away empties the renderers instead of leaving the last sprite showing.
    library->SetLibrary(nullptr);
    EXPECT_FALSE(Shown(arm));
}

TEST_F(SpriteSkinTest, KeepDocumentPlacementPutsTheArtAroundThePartsJoint) {
    library->SetLibrary(red);
    GameObject* joint = SceneManager::CurrentScene().CreateGameObject("arm joint", character);
    GameObject* art = SceneManager::CurrentScene().CreateGameObject("art", joint);
    art->AddComponent<SpriteRenderer>();
    auto* resolver = art->AddComponent<SpriteResolver>();
    // Set before the category, because the placement is applied when the sprite is resolved.
    resolver->keepDocumentPlacement = true;
    resolver->SetCategoryAndLabel("arm");
    // The arm's art spans y 30..50 below its joint at (40, 30): its centre is 10 px lower.
    EXPECT_FLOAT_EQ(art->transform.localPosition.x, 0);
    // SVG y grows downwards and the engine's upwards: the centre at y 40 minus the joint at y 30
    // is 10 px down, hence -10.
    EXPECT_FLOAT_EQ(art->transform.localPosition.y, -10.0f / kReferencePixelsPerUnit);
}

}  // namespace
}  // namespace host
