#pragma once

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class GameObject;
class Image;
class Text;
}  // namespace host

/// The face of one sector of the fortune wheel: one of its four pictures shows at a time.
class SpinItem : public host::Behaviour {
public:
    host::Ref<host::GameObject> objCoin;
    host::Ref<host::GameObject> objHeart;
    host::Ref<host::GameObject> objSkin;
    host::Ref<host::GameObject> objWeapon;
    host::Ref<host::Text> txtCoin;
    host::Ref<host::Text> txtHeart;
    host::Ref<host::Image> imgSkin;
    host::Ref<host::Image> imgWeapon;

    host::GameObject* ObjCoin() const { return objCoin.get(); }
    host::GameObject* ObjHeart() const { return objHeart.get(); }
    host::GameObject* ObjSkin() const { return objSkin.get(); }
    host::GameObject* ObjWeapon() const { return objWeapon.get(); }
    host::Text* TxtCoin() const { return txtCoin.get(); }
    host::Text* TxtHeart() const { return txtHeart.get(); }
    host::Image* ImgSkin() const { return imgSkin.get(); }
    host::Image* ImgWeapon() const { return imgWeapon.get(); }
};
