// One hall request of the lucky draw, the shop and the discount, each with the save writes it
// causes (the queued files are flushed inside the timed region). What a request uses up (a
// ticket, diamonds, the open discount) is put back with the timer paused.
#include "RulesBenchHall.h"
#include "services/GameUtils.h"
#include "control/T2LProtocol.h"
#include "data/Account.h"
#include "data/Lucky.h"
#include "data/Shop.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kDiamondItem = 901;  // a diamond-priced package of three rows
constexpr int kBigItem = 902;      // a diamond-priced package of twenty rows

// The shop tables of the sample with the two packages above, in a copy of the resources that
// the models then read.
void addPackages(BenchHall& hall) {
    namespace fs = std::filesystem;
    eng::FileUtils& files = eng::FileUtils::getInstance();
    const fs::path res = hall.writableDir() / "res";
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
    for (int i = 0; i < 23; ++i) {
        rows += GameUtils::format(R"(,{"id": %d, "package_id": %d, "bound_type": %d, "bound_id": 1, "bound_count": 2})",
                                  ++rowId, i < 3 ? kDiamondItem : kBigItem, kinds[i % 3]);
    }
    std::ofstream(res / "data/system_shop_package.json", std::ios::binary) << rows << "]";
}

void timeEvent(int id) {
    __T2L_COMMON msg{.id = id, .value = 0};
    Singleton<ClientLogic>::instance()->ProcessTimeResponse(&msg);
    eng::flushPendingWrites();
}

Account* account() { return Singleton<Account>::instance(); }
Lucky* lucky() { return Singleton<Lucky>::instance(); }

void richer() { account()->changeDiamond(100000); }

void BM_DrawNormal(benchmark::State& state) {
    BenchHall hall(addPackages);
    benchPrepared(state, [] { lucky()->addNormalTicket(1); }, [] { BenchHall::request(123); });
}
BENCHMARK(BM_DrawNormal)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_DrawSpecial(benchmark::State& state) {
    BenchHall hall(addPackages);
    benchPrepared(state, [] { lucky()->addSpecialTicket(1); }, [] { BenchHall::request(124); });
}
BENCHMARK(BM_DrawSpecial)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_BuySpecialTickets(benchmark::State& state) {
    BenchHall hall(addPackages);
    benchPrepared(state, richer, [] { BenchHall::request(127, 3); });
}
BENCHMARK(BM_BuySpecialTickets)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_BuyPackageOfThree(benchmark::State& state) {
    BenchHall hall(addPackages);
    benchPrepared(state, richer, [] { BenchHall::request(140, kDiamondItem); });
}
BENCHMARK(BM_BuyPackageOfThree)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_CloseDiscount(benchmark::State& state) {
    BenchHall hall(addPackages);
    benchPrepared(state, [] { Singleton<Shop>::instance()->enableDiscount(); }, [] { timeEvent(24); });
}
BENCHMARK(BM_CloseDiscount)->Unit(benchmark::kMicrosecond)->Iterations(300);

// Reported beside the others: ten rewards, and a package of twenty rows.
void BM_DrawSpecialTen(benchmark::State& state) {
    BenchHall hall(addPackages);
    benchPrepared(state, [] { lucky()->addSpecialTicket(10); }, [] { BenchHall::request(125); });
}
BENCHMARK(BM_DrawSpecialTen)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_BuyPackageOfTwenty(benchmark::State& state) {
    BenchHall hall(addPackages);
    benchPrepared(state, richer, [] { BenchHall::request(140, kBigItem); });
}
BENCHMARK(BM_BuyPackageOfTwenty)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
