/*
 * Lets the player pick a job, buy a locked one and change the name. Taps send requests, and the
 * shown job changes only when an answer reaches showJob, which moves the highlight and swaps the
 * portraits and the text. An answer asking for a purchase opens a popup, and a successful
 * activation shows the job, hides its lock and closes that popup. m_shownJob links these steps: it
 * says which button to reset and which job the confirm button sends.
 */
#include "views/HallCastleLayer.h"

#include "control/E2LProtocol.h"
#include "services/GameUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/ui/TextField.h"

namespace {

constexpr int kCastleLayer = 18;
constexpr const char* kBuyFile = "csb/castle/castlebuy.csb";

}  // namespace

LayerFrame HallCastleLayer::frame() {
    LayerFrame f;
    f.file = "csb/castle/castle.csb";
    f.layerId = kCastleLayer;
    // Asks for the entrance at creation; setupView here does not start it.
    f.inAtCreation = true;
    return f;
}

bool HallCastleLayer::buildView() {
    bindClick(find("bg_img/close_button"), [this](eng::Ref*) { clickClose(); });
    bindClick(find("bg_img/ok_button"), [this](eng::Ref*) { clickConfirm(); });
    bindClick(find("bg_img/name_button"), [this](eng::Ref*) { clickChangeName(); });
    m_nameField = find<eng::ui::TextField>("bg_img/name_text_field");
    // Must be set before the loop, since jobButton looks the buttons up among this node's
    // children.
    m_jobs = find("bg_img");
    for (int job = 1; job <= kJobCount; ++job) {
        eng::Node* button = jobButton(job);
        if (button == nullptr) eng::log("%s: no job button %d", frameSetup().file, job);
        // One handler serves all the buttons and tells them apart by the sender's tag.
        bindClick(button, [this](eng::Ref* s) { clickJob(s); });
    }

    listen("START_PLOT", [this](const void* r) {
        const auto& step = *static_cast<const __L2E_START_PLOT*>(r);
        // Keeps only steps of type 3 whose param[2] is this screen's layer, 18; other steps leave
        // the stored ids alone.
        if (step.type != 3 || step.param[2] != kCastleLayer) return;
        m_plotButtonId = step.param[3];
        m_plotMissionId = step.missionId;
    });
    // Result 0 shows the job, 1 offers it for purchase, and any other value changes nothing.
    listen("SHOW_CASTLE_JOB", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_SHOW_JOB*>(r);
        if (msg.result == 0) {
            showJob(msg.job, msg.portrait, msg.description);
        } else if (msg.result == 1) {
            // Stored before the call, because openBuyJob returns early when a popup is already up
            // and the new job must count even then.
            m_jobToBuy = msg.job;
            openBuyJob();
        }
    });
    listen("ACTIVE_JOB", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_SHOW_JOB*>(r);
        // On a refusal the popup stays open, and the shown job and the lock stay as they were.
        if (msg.result != 0) {
            toast("diamond_not_enough");
            return;
        }
        showJob(msg.job, msg.portrait, msg.description);
        if (eng::Node* button = jobButton(msg.job)) views::setShown(findIn(button, "lock_img"), false);
        clickCloseBuyJob();
    });
    listen("UPDATE_NAME", [this](const void* r) {
        if (m_nameField != nullptr) m_nameField->setString(static_cast<const __L2E_UPDATE_NAME*>(r)->name);
    });
    return true;
}

// Finds a button by its tag, which is the job number from 1 to kJobCount. Job 0, a number out of
// range or a missing panel gives nullptr.
eng::Node* HallCastleLayer::jobButton(int job) const {
    return job >= 1 && job <= kJobCount && m_jobs != nullptr ? m_jobs->getChildByTag(job) : nullptr;
}

void HallCastleLayer::setupView(const __L2E_SHOW_HALL_CASTLE* msg) {
    if (msg == nullptr) return;
    m_shownJob = msg->currJob;
    for (int job = 1; job <= kJobCount; ++job) {
        // Jobs count from 1 and the flags from 0, so job 3 reads active[2]. Any flag other than 1
        // shows the lock.
        if (eng::Node* button = jobButton(job))
            views::setShown(findIn(button, "lock_img"), msg->active[job - 1] != 1);
    }
    // Shown as typed: a name is never a format.
    if (m_nameField != nullptr) m_nameField->setString(msg->name);
    const std::string portrait = GameUtils::format("ui/pvp/%s", msg->portrait.c_str());
    views::setImage(find("bg_img/job_img_1"), portrait);
    views::setImage(find("bg_img/job_img_2"), portrait);
    setJobLook(m_shownJob, true);
    views::setText(find("bg_img/descript_text"), msg->description);
}

// Job 3 uses "ui/castle/choose3-1.png" when highlighted and "ui/castle/choose3.png" otherwise.
void HallCastleLayer::setJobLook(int job, bool highlighted) {
    const std::string texture = GameUtils::format(highlighted ? "choose%d-1.png" : "choose%d.png", job);
    views::setImage(jobButton(job), GameUtils::format("ui/castle/%s", texture.c_str()));
}

void HallCastleLayer::showJob(int job, const std::string& portrait, const std::string& description) {
    // Tested before anything changes, so an unknown job cannot leave the screen without a
    // highlighted button.
    if (jobButton(job) == nullptr) {
        eng::log("castle: job %d names no job button", job);
        return;
    }
    // The old button is reset before the new one is lit. In the other order, showing the same job
    // again would end without its highlight.
    setJobLook(m_shownJob, false);
    m_shownJob = job;
    const std::string picture = GameUtils::format("ui/pvp/%s", portrait.c_str());
    views::setImage(find("bg_img/job_img_1"), picture);
    views::setImage(find("bg_img/job_img_2"), picture);
    setJobLook(m_shownJob, true);
    views::setText(find("bg_img/descript_text"), description);
}

void HallCastleLayer::clickJob(eng::Ref* sender) {
    views::playEffect("click.mp3");
    auto* button = dynamic_cast<eng::Node*>(sender);
    const int job = button != nullptr ? button->getTag() : 0;
    // The tap itself moves nothing; SHOW_CASTLE_JOB brings the result. A tap on the job already
    // shown sends no request.
    if (job != m_shownJob) views::sendValue(117, job);
}

void HallCastleLayer::clickConfirm() {
    views::playEffect("click.mp3");
    views::sendValue(118, m_shownJob);
    clickClose();
}

void HallCastleLayer::clickChangeName() {
    views::playEffect("click.mp3");
    __E2L_CHANGE_NAME change;
    // Sends the text as typed, with no check here; the field is rewritten when UPDATE_NAME
    // arrives.
    if (m_nameField != nullptr) change.name = m_nameField->getString();
    views::send(change);
}

// ---- the purchase popup ----

void HallCastleLayer::openBuyJob() {
    if (m_buy.node != nullptr) return;  // one popup; the job to buy is already updated
    m_buy = views::loadCentred(kBuyFile);
    if (m_buy.node == nullptr) return;
    m_buyClosing = false;
    addChild(m_buy.node);
    // Takes the touches that the popup's widgets leave, so the job buttons below cannot be tapped
    // while it is up.
    auto* swallow = eng::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(swallow, m_buy.node);
    eng::Node* panel = views::lookupNode(m_buy.node, "bg_img", kBuyFile);
    bindClick(views::lookupNode(panel, "close_button", kBuyFile), [this](eng::Ref*) { clickCloseBuyJob(); });
    bindClick(views::lookupNode(panel, "buy_button", kBuyFile), [this](eng::Ref*) { clickBuyJob(); });
    views::playOnce(m_buy.timeline, "in");
}

void HallCastleLayer::clickBuyJob() {
    if (m_buy.node == nullptr || m_buyClosing) return;
    views::playEffect("click.mp3");
    // The popup stays open after this; a successful ACTIVE_JOB answer closes it.
    views::sendValue(119, m_jobToBuy);
}

void HallCastleLayer::clickCloseBuyJob() {
    // A popup on its way out takes no second close (nor a second purchase).
    if (m_buy.node == nullptr || m_buyClosing) return;
    m_buyClosing = true;
    // Stops an entrance that may still be running, so that it does not compete with the "out" on
    // the same nodes.
    if (m_buy.timeline != nullptr) m_buy.timeline->stop();
    views::playOnce(m_buy.timeline, "out", [this] { removeBuyJob(); });
    views::playEffect("close.mp3");
}

void HallCastleLayer::removeBuyJob() {
    if (m_buy.node == nullptr) return;
    eng::Node* node = m_buy.node;
    // Clears the state before removing the node, so m_buy never points at a removed popup and
    // openBuyJob can load a new one.
    m_buy = {};
    m_buyClosing = false;
    node->removeFromParent();
}
