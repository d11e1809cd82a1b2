#pragma once
// The battle camera: an invisible node whose position is the point the view is centred on. It
// follows the hero or pans, keeps the view inside the map area, locks the map area to stretches
// of the map whose trigger x is passed, and carries the shake and flash counters that skill
// frame events set. W and H are the director's visible size.
#include "battle/BattleRecords.h"
#include "engine/scene/Node.h"

#include <map>

class ZKCamera : public eng::Node {
public:
    static ZKCamera* create();
    ~ZKCamera() override;

    // The current camera, or nullptr when there is none (it is cleared with its camera).
    static ZKCamera* getInstance() { return inc; }

    void focusPos(eng::Vec2 point);
    void setCameraCenter(eng::Vec2 point, float speed, bool smooth);
    void addLock(int index, const __LOCK_AREA_DATA& area);
    void startLock(int index);
    void unlock();
    // The view's y for this frame while a shake runs.
    float vShake();
    void stopShake();
    [[nodiscard]] bool isOutWindow(eng::Vec2 point) const;

    static ZKCamera* inc;
    static bool bShake;
    static float shakeRange;
    static int shakeDuration;
    static int flashCount;

    // ---- virtual operations, in slot order ----
    [[nodiscard]] virtual bool getLocking() const { return m_locking; }
    [[nodiscard]] virtual int getLockIndex() const { return m_lockIndex; }
    virtual void setLockIndex(int v) { m_lockIndex = v; }
    [[nodiscard]] virtual int getLockCount() const { return m_lockCount; }
    [[nodiscard]] virtual float getMapAreaRight() const { return m_mapAreaRight; }
    virtual void setMapAreaRight(float v) { m_mapAreaRight = v; }
    [[nodiscard]] virtual float getMapAreaLeft() const { return m_mapAreaLeft; }
    virtual void setMapAreaLeft(float v) { m_mapAreaLeft = v; }
    [[nodiscard]] virtual float getMapAreaWidth() const { return m_mapAreaWidth; }
    virtual void setMapAreaWidth(float v) { m_mapAreaWidth = v; }

    bool init() override;

protected:
    ZKCamera() = default;

private:
    int m_lockIndex = 0;
    int m_lockCount = 0;
    bool m_locking = false;
    float m_mapAreaLeft = 0.f;
    float m_mapAreaRight = 0.f;
    float m_mapAreaWidth = 0.f;
    std::map<int, __LOCK_AREA_DATA> m_lockAreas;
};
