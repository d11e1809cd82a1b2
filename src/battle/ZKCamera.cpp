/*
 * Moves the view over the map one step per call, keeps it inside the current map area and narrows
 * that area when a lock is triggered. setCameraCenter checks the next lock area and calls
 * startLock, which swaps the left and right limits; unlock puts the full map width back. The shake
 * state is static, so it is shared by whoever sets it and vShake, which uses it up call by call.
 */
#include "battle/ZKCamera.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

ZKCamera* ZKCamera::inc = nullptr;
bool ZKCamera::bShake = false;
float ZKCamera::shakeRange = 0.f;
int ZKCamera::shakeDuration = 0;
int ZKCamera::flashCount = 0;

namespace {
eng::Size windowSize() { return eng::Director::getInstance().getVisibleSize(); }
} // namespace

ZKCamera* ZKCamera::create() {
    auto* c = new (std::nothrow) ZKCamera();
    return eng::finishCreate(c, c && c->init());
}

ZKCamera::~ZKCamera() {
    // A newer camera may already have taken over inc, so the pointer is cleared just when it still
    // names this one.
    if (inc == this) inc = nullptr;
}

bool ZKCamera::init() {
    inc = this;
    m_lockIndex = 0;
    m_lockCount = 0;
    m_locking = false;
    return true;
}

void ZKCamera::focusPos(eng::Vec2 point) {
    const eng::Size w = windowSize();
    // The camera sits at the view's centre, so the limits are half a width inside the area. With
    // an area of 0 to 2000 and a width of 960, x = 300 becomes 480.
    const float x = std::max(std::min(point.x, m_mapAreaRight - w.width / 2), m_mapAreaLeft + w.width / 2);
    const float y = std::max(std::min(point.y - 300.f, 740.f - w.height), 0.f);
    setPosition(x, y);
}

void ZKCamera::setCameraCenter(eng::Vec2 point, float speed, bool smooth) {
    const eng::Size w = windowSize();
    const float c = getPositionX();
    const float t = point.x;
    // The distance loses its fraction, so 3.9 counts as 3 and snaps in smooth mode. A smooth
    // distance of 250 moves 8 per call.
    const int d = std::abs(static_cast<int>(c - t));
    float x = c;
    bool snapped = false;
    float step = 0.f;
    if (smooth) {
        if (d <= 3) {
            x = t;
            snapped = true;
        } else {
            step = d >= 300 ? 16.f : (d >= 200 ? 8.f : 3.f);
        }
    } else if (static_cast<float>(d) <= speed) {
        x = t;
        snapped = true;
    } else {
        step = speed;
    }
    if (!snapped) {
        x = t > c ? c + step : c - step;
        if (t > x) x = std::min(x, m_mapAreaRight - w.width / 2);
        else if (t < x) x = std::max(x, m_mapAreaLeft + w.width / 2);
    }
    const float y = std::max(std::min(point.y - 300.f, 740.f - w.height), 0.f);
    // The followed point, not the camera, trips the lock. x is already computed here, so the new
    // limits first act on the next call.
    if (!m_locking && m_lockCount > 0 && m_lockIndex < m_lockCount) {
        auto it = m_lockAreas.find(m_lockIndex);
        if (it != m_lockAreas.end() && t > it->second.triggerX) startLock(m_lockIndex);
    }
    setPosition(x, y);
}

void ZKCamera::addLock(int index, const __LOCK_AREA_DATA& area) {
    m_lockAreas[index] = area;
    ++m_lockCount;
}

void ZKCamera::startLock(int index) {
    // Points at the following area at once, so that one is the next to be tested after unlock
    // clears m_locking.
    m_lockIndex = index + 1;
    auto it = m_lockAreas.find(index);
    if (it != m_lockAreas.end()) {
        m_mapAreaLeft = it->second.left;
        m_mapAreaRight = it->second.right;
    }
    m_locking = true;
}

void ZKCamera::unlock() {
    if (!m_locking) return;
    m_mapAreaLeft = 0.f;
    m_mapAreaRight = m_mapAreaWidth;
    m_locking = false;
}

float ZKCamera::vShake() {
    // Starting at 0 with a range of 8, successive calls return 8, 0, 4, 0, 2, 0, and the seventh
    // stops the shake.
    if (shakeDuration < 6) {
        ++shakeDuration;
        if (shakeDuration % 2 != 0) return shakeRange;
        shakeRange /= 2.f;
        return 0.f;
    }
    stopShake();
    return 0.f;
}

void ZKCamera::stopShake() {
    bShake = false;
    shakeDuration = -1;
}

bool ZKCamera::isOutWindow(eng::Vec2 point) const {
    const float W = windowSize().width;
    const float px = point.x;
    const float c = getPositionX();
    if (px == m_mapAreaRight) {
        eng::log("catch it");
        return true;
    }
    if (px == m_mapAreaLeft) return true;
    // With the camera held at the left end, the view spans the area's left edge to one width
    // beyond it; the next line mirrors this for the right end.
    if (c <= m_mapAreaLeft + W / 2) return px < c ? px <= m_mapAreaLeft : px > m_mapAreaLeft + W;
    if (c >= m_mapAreaRight - W / 2) return px > c ? px >= m_mapAreaRight : px < m_mapAreaRight - W;
    return std::abs(static_cast<int>(px - c)) > W / 2;
}
