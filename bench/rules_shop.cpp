// One hall request of the lucky draw, the shop and the discount, each with the save writes it
// causes (the queued files are flushed inside the timed region). What a request uses up (a
// ticket, diamonds, the open discount) is put back with the timer paused.
#include "core/Cipher.h"
#include "core/ClientLogic.h"
#include "core/E2LProtocol.h"
#include "core/GameUtils.h"
#include "core/Singleton.h"
#include "core/T2LProtocol.h"
#include "data/Account.h"
#include "data/Lucky.h"
#include "data/Shop.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/EngineSandbox.h"
#include "rules/SystemLogic.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int kDiamondItem = 901;  // a diamond-priced package of three rows
constexpr int kBigItem = 902;      // a diamond-priced package of twenty rows

// Every model loaded on the sample tables plus the two packages above; the answers are swallowed.
class Hall {
public:
    Hall() {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        m_sandbox = std::make_unique<eng::EngineSandbox>();
        coAesSetKey("vrnbenchdevice-0001");
        addPackages();
        Singleton<ClientLogic>::instance()->setOutgoingHook([](const char*, const void*) { return true; });
        SystemLogic* rules = Singleton<SystemLogic>::instance();
        rules->arrangeLoad();
        for (int i = 0; i < 17; ++i) rules->load();
        eng::flushPendingWrites();
    }
    ~Hall() { m_sandbox.reset(); }

    static void request(int id, int value = 0) {
        __E2L_UPDATE_ONE_VALUE msg{.id = id, .value = value};
        Singleton<ClientLogic>::instance()->ProcessUIRequest(&msg);
        eng::flushPendingWrites();
    }
    static void timeEvent(int id) {
        __T2L_COMMON msg{.id = id, .value = 0};
        Singleton<ClientLogic>::instance()->ProcessTimeResponse(&msg);
        eng::flushPendingWrites();
    }

private:
    // The shop tables of the sample with two more diamond packages, in a copy of the resources.
    void addPackages() {
        namespace fs = std::filesystem;
        eng::FileUtils& files = eng::FileUtils::getInstance();
        const fs::path res = m_sandbox->writableDir() / "res";
        fs::create_directories(res);
        fs::copy(files.getResourceRoot() + "/data", res / "data", fs::copy_options::recursive);
        files.setResourceRoot(res.string());
        std::string items = files.getStringFromFile((res / "data/system_shop.json").string());
        items.erase(items.rfind(']'));
        for (const int id : {kDiamondItem, kBigItem}) {
            items += GameUtils::format(
                R"(,{"id": %d, "type": 2, "name": "p", "icon": "p.png", "package_img": "p.png", "title_img": "p.png",)"
                R"( "price_type": 2, "price": 10.0, "bound_type": 2, "bound_id": %d, "bound_count": 1})",
                id, id);
        }
        std::ofstream(res / "data/system_shop.json", std::ios::binary) << items << "]";
        std::string rows = files.getStringFromFile((res / "data/system_shop_package.json").string());
        rows.erase(rows.rfind(']'));
        const int kinds[3] = {1, 4, 7};  // gold, stones, a gem: three models written
        int rowId = 9000;
        for (int i = 0; i < 3; ++i) {
            rows += GameUtils::format(R"(,{"id": %d, "package_id": %d, "bound_type": %d, "bound_id": 1, "bound_count": 2})",
                                      ++rowId, kDiamondItem, kinds[i]);
        }
        for (int i = 0; i < 20; ++i) {
            rows += GameUtils::format(R"(,{"id": %d, "package_id": %d, "bound_type": %d, "bound_id": 1, "bound_count": 2})",
                                      ++rowId, kBigItem, kinds[i % 3]);
        }
        std::ofstream(res / "data/system_shop_package.json", std::ios::binary) << rows << "]";
    }

    std::unique_ptr<eng::EngineSandbox> m_sandbox;
};

Account* account() { return Singleton<Account>::instance(); }
Lucky* lucky() { return Singleton<Lucky>::instance(); }

void richer() { account()->changeDiamond(100000); }

void bench(benchmark::State& state, const std::function<void()>& prepare, const std::function<void()>& run) {
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        eng::flushPendingWrites();
        state.ResumeTiming();
        run();
    }
}

void BM_DrawNormal(benchmark::State& state) {
    Hall hall;
    bench(state, [] { lucky()->addNormalTicket(1); }, [] { Hall::request(123); });
}
BENCHMARK(BM_DrawNormal)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_DrawSpecial(benchmark::State& state) {
    Hall hall;
    bench(state, [] { lucky()->addSpecialTicket(1); }, [] { Hall::request(124); });
}
BENCHMARK(BM_DrawSpecial)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_BuySpecialTickets(benchmark::State& state) {
    Hall hall;
    bench(state, richer, [] { Hall::request(127, 3); });
}
BENCHMARK(BM_BuySpecialTickets)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_BuyPackageOfThree(benchmark::State& state) {
    Hall hall;
    bench(state, richer, [] { Hall::request(140, kDiamondItem); });
}
BENCHMARK(BM_BuyPackageOfThree)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_CloseDiscount(benchmark::State& state) {
    Hall hall;
    bench(state, [] { Singleton<Shop>::instance()->enableDiscount(); }, [] { Hall::timeEvent(24); });
}
BENCHMARK(BM_CloseDiscount)->Unit(benchmark::kMicrosecond)->Iterations(300);

// Reported beside the others: ten rewards, and a package of twenty rows.
void BM_DrawSpecialTen(benchmark::State& state) {
    Hall hall;
    bench(state, [] { lucky()->addSpecialTicket(10); }, [] { Hall::request(125); });
}
BENCHMARK(BM_DrawSpecialTen)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_BuyPackageOfTwenty(benchmark::State& state) {
    Hall hall;
    bench(state, richer, [] { Hall::request(140, kBigItem); });
}
BENCHMARK(BM_BuyPackageOfTwenty)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
