// The hall scene as far as the road needs it: it keeps a copy of the snapshot and drives the
// hall state's frame.
#include "app/GameWiring.h"
#include "control/ClientLogic.h"
#include "control/L2EProtocol.h"
#include "services/Singleton.h"
#include "engine/core/Director.h"
#include "engine/testing/EngineFixture.h"
#include "views/HallScene.h"

#include <memory>
#include <string>

namespace {
class HallSceneTest : public eng::EngineFixture {
protected:
    void SetUp() override {
        eng::EngineFixture::SetUp();
        wireGame();  // the controller reaches the game through the wiring the program uses
    }
};
}

TEST_F(HallSceneTest, SetupViewCopiesTheSnapshotThatLivesOnlyForTheCall) {
    HallScene* hall = HallScene::create();
    ASSERT_NE(hall, nullptr);
    {
        auto record = std::make_unique<__L2E_SHOW_HALL>();
        record->name = "Lorne";
        record->level = 7;
        record->unlockState[10] = 2;
        record->popLayerId = 16;
        hall->setupView(record.get());
    }  // the sender's record is gone
    EXPECT_EQ(hall->snapshot().name, "Lorne");
    EXPECT_EQ(hall->snapshot().level, 7);
    EXPECT_EQ(hall->snapshot().unlockState[10], 2);
    EXPECT_EQ(HallScene::autoPopLayerId, 16);

    hall->setupView(nullptr);
    EXPECT_EQ(hall->snapshot().name, "Lorne") << "a null record changes nothing";
    HallScene::autoPopLayerId = 0;
}

TEST_F(HallSceneTest, ItsFrameRunsTheControllersFrame) {
    int frames = 0;
    Singleton<ClientLogic>::instance()->setForwardHook([&frames](const char* target, const void*, std::size_t) {
        if (std::string(target) == "SystemLogic::logic") ++frames;
        return true;
    });
    Singleton<ClientLogic>::instance()->setOutgoingHook([](const char*, const void*) { return true; });
    Singleton<ClientLogic>::instance()->ChangeState(GAME_STATE_HALL);
    eng::Director::getInstance().runWithScene(HallScene::create());
    step(3);
    EXPECT_EQ(frames, 3);
}
