/*
 * Turns a gun request into shots and moves each shot until it is spent. A CREATE_GUN event reaches
 * createBullets, which reads the table row into a command, fires the first shot at once and leaves
 * the others to update. Each shot goes out from loose as a CREATE_BULLET event carrying the
 * structure that setupData takes. Logic then moves a Bullet from flight to its boom or land
 * movement, while frame events decide when, and with which skill tag, isCollide may hit. A false
 * m_alive marks a shot that is finished.
 */
#include "battle/Bullet.h"

#include "battle/BlackActor.h"
#include "battle/TableRow.h"
#include "battle/ZKCamera.h"
#include "services/GameUtils.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/base/Numeric.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/Json.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>
#include <sstream>

namespace {

eng::EventDispatcher& dispatcher() { return eng::Director::getInstance().getEventDispatcher(); }

// Travels in the x field, where loose stores it and setupData compares it exactly; both use this
// constant, so the float comparison is reliable.
constexpr float kAnywhere = -10000.f;  // a falling shot's mark: anywhere across the screen

} // namespace

// ---- Bullet ------------------------------------------------------------------------------------

Bullet* Bullet::create() {
    auto* b = new (std::nothrow) Bullet();
    return eng::finishCreate(b, b && b->init());
}

bool Bullet::init() {
    if (!Actor::init()) return false;
    m_state = BULLET_FLY;
    m_targetY = 120.f;
    m_alive = false;
    m_armature = nullptr;
    m_tag.reset();
    m_tags.clear();
    return true;
}

void Bullet::setupData(const __CREATE_BULLET& e) {
    eng::ArmatureDataManager::getInstance().addArmatureFileInfo(GameUtils::format("actor/%s.ExportJson", e.res.c_str()));
    m_armature = eng::Armature::create(e.res);
    m_scaleRate = e.scale;
    m_armature->setScale(m_scaleRate);
    addChild(m_armature);
    m_armature->getAnimation()->setFrameEventCallFunc(
        [this](eng::Bone* bone, const std::string& text, int origin, int current) { onFrameEvent(bone, text, origin, current); });
    setPosition(e.x, e.y);
    m_posX = e.x;
    m_posY = e.y;
    m_speed = e.speed;
    m_flipX = e.flip != 0;
    if (m_flipX) m_armature->setScaleX(-m_scaleRate);
    m_width = e.width;
    m_height = e.height;
    m_type = e.type;
    m_through = e.through != 0;
    m_skillId = e.skillId;
    fillSkillTags(e.skillId);
    m_calAngel = e.calAngel != 0;
    m_targetX = e.targetX;
    m_ownerType = e.ownerType;
    m_baseAttack = static_cast<float>(e.attack);
    m_baseCrit = e.crit;
    timeScale = 1.f;
    m_comboFactor = e.comboFactor;
    // Depends on the tags loaded just above. Skill 12 can hit in flight only if its tag 1201
    // exists.
    m_spurFly = m_tags.count(m_skillId * 100 + 1) != 0;
    if (m_type == 3) {
        const eng::Size win = eng::Director::getInstance().getWinSize();
        float x = e.x;
        if (x == kAnywhere) {
            ZKCamera* cam = ZKCamera::getInstance();
            x = cam ? cam->getPositionX() : win.width / 2.f;
            // Keeps the screen's centre half a screen inside the map. With a window 960 wide and
            // the map ending at 3000, x is held between 480 and 2520, so a camera at 2700 gives
            // 2520.
            const float right = cam ? cam->getMapAreaRight() - win.width / 2.f : win.width / 2.f;
            x = std::max(win.width / 2.f, std::min(x, right));
        }
        // For type 3, targetX is a sideways offset and not a place to reach, while e.y is the
        // height to land at. The fall starts 100 above the top of the window.
        setPositionX(x + m_targetX);
        m_posX = getPositionX();
        m_targetY = e.y;
        setPositionY(win.height + 100.f);
    }
    // Type 2 has no flight: it starts in its boom movement.
    changeState(m_type == 2 ? BULLET_BOOM : BULLET_FLY);
    m_alive = true;
    increaceId();
}

void Bullet::fillSkillTags(int skillId) {
    rapidjson::Document* doc = GameReader::getDocInstance("data/tarpu_skillTag.json");
    if (!doc || !doc->IsArray()) return;
    for (const auto& row : doc->GetArray()) {
        const int id = eng::json::getInt(row, "ID");
        // Integer division groups the tags by skill: IDs 1200 to 1299 belong to skill 12.
        if (id / 100 != skillId) continue;
        auto tag = std::make_unique<SkillTag>();
        tag->readFile(id, "data/tarpu_skillTag.json");
        m_tags[id] = std::move(tag);
    }
}

bool Bullet::playIfPresent(const char* movement) {
    if (!m_armature || !m_armature->getAnimation()->hasMovement(movement)) return false;
    m_armature->getAnimation()->play(movement);
    return true;
}

// Returns 0 and leaves the state as it was when the boom or land movement doesn't exist; Logic and
// isCollide then end the shot, as there is nothing to play out. Going to flight succeeds even
// without an armature, and sets the flight tag or clears the current one.
int Bullet::changeState(int state) {
    if (state == BULLET_FLY) {
        if (m_armature) m_armature->getAnimation()->play("fly");
        auto it = m_tags.find(m_skillId * 100 + 1);
        setCurrSkillTag(m_spurFly && it != m_tags.end() ? it->second.get() : nullptr);
        m_state = state;
        return 1;
    }
    if (!playIfPresent(state == BULLET_BOOM ? "boom" : "land")) return 0;
    m_state = state;
    return 1;
}

bool Bullet::outsideMap(float x) {
    ZKCamera* cam = ZKCamera::getInstance();
    // Without a camera nothing counts as outside, so leaving the map can't end a shot.
    return cam && (x < cam->getMapAreaLeft() || x > cam->getMapAreaRight());
}

bool Bullet::movementComplete() const { return !m_armature || m_armature->getAnimation()->isComplete(); }

void Bullet::Logic(float dt) {
    (void)dt;
    // Speed is a distance per call, not per second, as dt is unused: speed 10 at timeScale 0.5
    // moves 5 each call.
    const float step = m_speed * timeScale;
    if (m_state == BULLET_FLY) {
        if (m_type == 1) {
            setPositionX(getPositionX() + step);
            const float x = getPositionX();
            if (!(m_targetX > 0.f)) {
                // A target of 0 or less means no stopping point, so the shot flies on until it
                // leaves the map.
                m_alive = !outsideMap(x);
            } else if ((m_speed > 0.f && x >= m_targetX) || (m_speed < 0.f && x <= m_targetX)) {
                if (changeState(BULLET_BOOM) == 0) m_alive = false;
            }
        } else if (m_type == 3) {
            setPositionY(getPositionY() - step);
            if (getPositionY() <= m_targetY) {
                // Put exactly on the landing height, since the last step may have carried it
                // below.
                setPositionY(m_targetY);
                if (changeState(BULLET_LAND) == 0) m_alive = false;
            }
        }
    } else {
        // Only type 2 keeps travelling during its boom; the other types play theirs where they
        // stopped.
        if (m_state == BULLET_BOOM && m_type == 2) {
            setPositionX(getPositionX() + step);
            if (outsideMap(getPositionX())) m_alive = false;
        }
        if (movementComplete()) m_alive = false;
    }
    m_posX = getPositionX();
    m_posY = getPositionY();
}

void Bullet::onFrameEvent(eng::Bone* bone, const std::string& text, int originFrame, int currentFrame) {
    (void)bone;
    (void)originFrame;
    (void)currentFrame;
    if (text.empty()) return;
    std::stringstream in(text);
    std::string token;
    // One frame event can carry several commands, such as "startAttack,attackTag2". They are
    // applied in order and must match exactly, with no spaces round the commas.
    while (std::getline(in, token, ',')) {
        if (token == "startAttack") {
            m_atking = true;
        } else if (token == "endAttack") {
            m_atking = false;
        } else if (token == "attackHead") {
            // Head and waist exclude each other, so the later command wins.
            m_attackHead = true;
            m_attackWaist = false;
        } else if (token == "attackWaist") {
            m_attackWaist = true;
            m_attackHead = false;
        } else if (token == "hit2air") {
            m_hit2Air = true;
        } else if (token.rfind("attackTag", 0) == 0) {
            // In wide arithmetic: the number comes from the animation's frame events.
            const long long tag = static_cast<long long>(eng::leadingInt(token.c_str() + 9)) + m_skillId * 100LL;
            // For skill 12, "attackTag2" gives 1202, the ID under which fillSkillTags stored the
            // tag.
            m_attackTag = static_cast<int>(std::clamp<long long>(tag, INT_MIN, INT_MAX));
            auto it = m_tags.find(m_attackTag);
            // A number without a tag clears the current one, and isCollide then finds no hit
            // during boom or land.
            setCurrSkillTag(it == m_tags.end() ? nullptr : it->second.get());
        } else if (token == "bound2Air") {
            m_hit2Ground = true;
        } else if (token == "bound2Wall") {
            m_hit2Wall = true;
        }
    }
}

// Not a pure test: a hit in flight sends a shot that doesn't pass through into its boom, or ends
// it if there is no boom. Later calls then take the first branch, which needs an open attack
// window and a current tag.
bool Bullet::isCollide(const eng::Rect& body) {
    const float ay = m_armature ? m_armature->getPositionY() : 0.f;
    const eng::Vec2 at(getPositionX(), getPositionY() + ay);
    if (m_state == BULLET_BOOM || m_state == BULLET_LAND) {
        if (!m_atking || !m_tag) return false;
        eng::Rect r = m_tag->getAttackRect();
        // Mirrors the rectangle about the shot's own x: an origin of 20 with width 60 becomes -80,
        // so 20 to 80 turns into -80 to -20.
        if (m_flipX) r.origin.x = -(r.origin.x + r.size.width);
        r.origin += at;
        return r.intersectsRect(body);
    }
    if (!m_spurFly || m_type != 1) return false;
    // The flight box is centred on x but stands on y: width 40 reaches 20 to each side, and the
    // height goes upwards only.
    eng::Rect box(-m_width / 2.f + at.x, at.y, m_width, m_height);
    if (!box.intersectsRect(body)) return false;
    if (!m_through && changeState(BULLET_BOOM) == 0) m_alive = false;
    return true;
}

// ---- BulletManager -----------------------------------------------------------------------------

GameReader::IdTable BulletManager::idTable;

// idTable is static, so creating or destroying any manager empties it for all of them.
BulletManager::BulletManager() { idTable.clear(); }

BulletManager* BulletManager::create() {
    auto* m = new (std::nothrow) BulletManager();
    return eng::finishCreate(m, m && m->init());
}

BulletManager::~BulletManager() {
    // The listener captures this, so it must not outlive the manager. The Director is only peeked
    // at because it may already be gone.
    if (auto* d = eng::Director::peekInstance()) d->getEventDispatcher().removeEventListener(m_gunListener);
    idTable.clear();
}

void BulletManager::onEnter() {
    eng::Node::onEnter();
    // Entering the scene again must not add a second listener, or each gun would fire twice.
    if (!dispatcher().hasListener(m_gunListener))
        m_gunListener =
            dispatcher().addCustomEventListener("CREATE_GUN", [this](eng::EventCustom* e) { createBullets(e); }, -1);
}

int BulletManager::readFile(int bulletId, const std::string& file, __CREATE_BULLET_CMD& cmd) {
    return initData(bulletId, GameReader::getDocInstance(file), cmd);
}

int BulletManager::initData(int bulletId, rapidjson::Document* doc, __CREATE_BULLET_CMD& cmd) {
    const rapidjson::Value* row = findTableRow(doc, idTable, bulletId);
    if (!row) return 0;
    const TableValues v(*row, kBulletFile);
    cmd.ID = eng::json::getInt(*row, "ID");
    cmd.res = eng::json::getString(*row, "res");
    cmd.scaleFactor = v.getFloat("scaleFactor");
    cmd.speed = v.getFloat("speed");
    cmd.width = v.getFloat("width");
    cmd.height = v.getFloat("height");
    cmd.type = v.getInt("type");
    cmd.count = v.getInt("count");
    cmd.interval = v.getFloat("interval");
    cmd.skill_id = v.getInt("skill_id", -BlackActor::kMostSkillId, BlackActor::kMostSkillId);
    // Only 1 counts: other values are not the flag.
    cmd.copy_reverse = v.getInt("copy_reverse") == 1 ? 1 : 0;
    cmd.through = v.getInt("through") == 1 ? 1 : 0;
    cmd.distance = v.getInt("distance");
    cmd.range = v.getInt("range");
    cmd.cal_angel = v.getInt("cal_angel") == 1 ? 1 : 0;
    // Both counters start full; fire takes one off remain for each shot and winds the timer up
    // again.
    cmd.remain = cmd.count;
    cmd.timer = cmd.interval;
    return 1;
}

void BulletManager::createBullets(eng::EventCustom* event) {
    const auto* gun = event ? static_cast<const __CREATE_GUN*>(event->getUserData()) : nullptr;
    if (!gun) return;
    __CREATE_BULLET_CMD cmd;
    if (readFile(gun->bulletId, kBulletFile, cmd) == 0) return;
    cmd.attack = gun->attack;
    cmd.crit = static_cast<float>(gun->crit);
    cmd.ownerType = gun->isHero;
    cmd.offsetX = gun->offsetX;
    cmd.offsetY = gun->offsetY;
    cmd.originX = gun->originX;
    cmd.originY = gun->originY;
    cmd.flip = gun->flip != 0 ? 1 : 0;
    cmd.comboFactor = gun->comboFactor;
    // The first shot doesn't wait for the interval, and it is fired even when count is 0. Only a
    // command with shots left joins m_volleys.
    fire(cmd);
    if (cmd.remain > 0) m_volleys.push_back(cmd);
}

void BulletManager::fire(__CREATE_BULLET_CMD& cmd) {
    // Counted down before loose, which works out the number of the current shot from count -
    // remain.
    --cmd.remain;
    cmd.timer = cmd.interval;
    loose(cmd, false);
    if (cmd.copy_reverse) loose(cmd, true);
}

void BulletManager::loose(const __CREATE_BULLET_CMD& cmd, bool reverse) {
    // The reverse copy turns the direction round: an unflipped gun sends its copy left, a flipped
    // one sends it right.
    const bool left = (cmd.flip != 0) != reverse;
    const float dir = left ? -1.f : 1.f;
    __CREATE_BULLET b;
    b.res = cmd.res;
    b.scale = cmd.scaleFactor;
    // A falling shot keeps its speed unsigned by direction, because Logic subtracts it from y.
    b.speed = cmd.type == 3 ? cmd.speed : cmd.speed * dir;
    b.type = cmd.type;
    b.skillId = cmd.skill_id;
    b.through = cmd.through;
    b.width = cmd.width;
    b.height = cmd.height;
    b.calAngel = cmd.cal_angel;
    b.attack = static_cast<std::int32_t>(cmd.attack);
    b.crit = static_cast<std::int32_t>(cmd.crit);
    b.comboFactor = cmd.comboFactor;
    b.ownerType = cmd.ownerType;
    b.flip = left ? 1 : 0;
    b.x = cmd.originX + cmd.offsetX * dir;
    b.y = cmd.originY + cmd.offsetY;
    const float distance = static_cast<float>(cmd.distance);
    switch (cmd.type) {
    case 1:
        // The 0 tells Logic that there is no stopping point.
        b.targetX = cmd.distance < 1 ? 0.f : cmd.originX + dir * distance;
        break;
    case 2:
        if (cmd.distance > 0) {
            // Each shot of the volley lands one distance further out: with distance 80 and count 3
            // they are moved by 80, 160 and 240.
            b.x += dir * distance * static_cast<float>(cmd.count - cmd.remain);
            b.targetX = 0.f;
        }
        break;
    case 3: {
        const float width = eng::Director::getInstance().getWinSize().width;
        if (cmd.range == 0) {
            b.x = kAnywhere;
            const long w = std::max(1L, static_cast<long>(width));
            // With a width of 960 the offset runs from -480 to 479, spreading the shots across the
            // screen around the x that setupData picks.
            b.targetX = static_cast<float>(lrand48() % w) - width * 0.5f;
        } else {
            b.x = cmd.originX + dir * distance;
            // A range of 100 gives offsets from -50 to 49 around the point at the set distance.
            b.targetX = static_cast<float>(lrand48() % cmd.range - cmd.range / 2);
        }
        const long r = lrand48() % 50;
        // One random number from 0 to 49 sets both size and landing height, so larger shots land
        // higher: 40 adds 0.2 to the scale and 40 to y.
        b.scale = cmd.scaleFactor + static_cast<float>(r) / 200.f;
        b.y = cmd.originY + static_cast<float>(r);
        break;
    }
    default:
        b.targetX = cmd.originX + dir * distance;
        // The spread is added to the right whichever way the shot faces: a range of 100 adds 0 to
        // 49.
        if (cmd.range > 0) b.targetX += static_cast<float>((lrand48() % cmd.range) / 2);
        break;
    }
    // b lives on this stack frame, so a listener must copy what it needs before it returns.
    dispatcher().dispatchCustomEvent("CREATE_BULLET", &b);
}

void BulletManager::update(float dt) {
    for (auto& cmd : m_volleys) {
        cmd.timer -= dt;
        // A volley fires at most once per update, and time beyond the interval is not carried
        // over: with interval 0.2, a dt of 0.5 still gives one shot.
        if (!(cmd.timer > 0.f)) fire(cmd);
    }
    // Spent volleys are erased after the loop, so the loop's iterators stay valid while it runs.
    std::erase_if(m_volleys, [](const __CREATE_BULLET_CMD& c) { return c.remain <= 0; });
}
