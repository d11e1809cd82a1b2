#include "battle/Bullet.h"

#include <new>

Bullet* Bullet::create() {
    auto* b = new (std::nothrow) Bullet();
    return eng::finishCreate(b, b && b->init());
}
