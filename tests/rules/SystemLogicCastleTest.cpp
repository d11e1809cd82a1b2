// The castle requests: the job screen, buying and choosing a job, and renaming the player.
#include "tests/rules/RulesTestSupport.h"

#include "data/Account.h"

#include <string>

namespace {

// Checks the castle requests by comparing the captured answers with the live Account, its job rows
// and, for purchases, the save files. SetUp loads the models and stops a test early if the sample
// jobs are not in the state the cases rely on. Buying and choosing are separate steps: request 119
// pays for a job and marks it active, and only then does request 118 make it current. Tests that
// restart the process load the models again and fetch the singleton anew before reading from it.
class CastleRulesTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        loadAllModels();
        account = Singleton<Account>::instance();
        // The sample jobs: 1 bought and current, 2 open but not bought, 3 and 4 locked.
        ASSERT_EQ(account->getData().curr_job, 1);
        ASSERT_EQ(account->jobDataMap.at(1).active, 1);
        ASSERT_EQ(account->jobDataMap.at(2).active, 0);
        ASSERT_EQ(account->jobDataMap.at(2).lock, 0);
    }

    // The job must have a config row, since at() throws for an unknown id such as 9.
    [[nodiscard]] const __JOB_CONFIG& jobRow(int job) const { return account->jobConfigMap.at(job); }

    Account* account = nullptr;
};

} // namespace

TEST_F(CastleRulesTest, ScreenShowsTheFourJobsTheCurrentOnesTextsAndTheName) {
    request(40);
    ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{50});
    const auto castle = m_sent.last<__L2E_SHOW_HALL_CASTLE>(50);
    EXPECT_EQ(castle.currJob, 1);
    for (int job = 1; job <= 4; ++job) {
        EXPECT_EQ(castle.lock[job - 1], account->jobDataMap.at(job).lock) << job;
        EXPECT_EQ(castle.active[job - 1], account->jobDataMap.at(job).active) << job;
    }
    EXPECT_EQ(castle.portrait, jobRow(1).pvp_img);
    EXPECT_EQ(castle.description, jobRow(1).descript);
    EXPECT_EQ(castle.name, account->getData().name);
}

TEST_F(CastleRulesTest, JobPageShowsTextsOnlyForABoughtJob) {
    struct Case {
        int job;
        int result;
    };
    // Job 2, open but not bought, and job 9, which does not exist, both get result 1; the page
    // still repeats the job asked for.
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{9, 1}}) {
        m_sent.clear();
        request(117, c.job);
        ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{133}) << c.job;
        const auto page = m_sent.last<__L2E_SHOW_JOB>(133);
        EXPECT_EQ(page.result, c.result) << c.job;
        EXPECT_EQ(page.job, c.job);
        // The condition also keeps jobRow(9) from being called, which would throw.
        EXPECT_EQ(page.portrait, c.result == 0 ? jobRow(c.job).pvp_img : "");
        EXPECT_EQ(page.description, c.result == 0 ? jobRow(c.job).descript : "");
    }
    EXPECT_EQ(account->jobDataMap.count(9), 0u) << "the lookup adds no state";
    EXPECT_EQ(account->jobConfigMap.count(9), 0u);
}

TEST_F(CastleRulesTest, BuyingAJob) {
    struct Case {
        const char* why;
        int job;
        int diamonds;
        std::vector<int> answers;
        int result;
    };
    // Job 2 costs 1000: 999 diamonds give code 1, and 1000 buy it and leave 0. Jobs 1 and 9 are
    // asked for with 5000 in hand, so their code 2 cannot be a shortage.
    const Case cases[] = {
        {"one diamond short", 2, 999, {135}, 1},
        {"a job that is bought already charges nothing", 1, 5000, {135}, 2},
        {"a job without a state charges nothing", 9, 5000, {135}, 2},
        {"exactly the price", 2, 1000, {114, 135}, 0},  // last: it changes the files
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A restart reloads the saved files and does not restore the sample ones, which is why the
        // order of the cases matters.
        restartProcess();
        loadAllModels();
        account = Singleton<Account>::instance();
        setDiamonds(c.diamonds);
        // Both texts are read after the diamonds are set, so a difference later on can only come
        // from the request.
        const std::string jobs = fileText("job.json");
        const std::string core = fileText("account.json");

        request(119, c.job);

        EXPECT_EQ(m_sent.l2eIds(), c.answers);
        // Answers 133 and 135 share one struct, so the id tells the purchase answer from the job
        // page.
        const auto answer = m_sent.last<__L2E_SHOW_JOB>(135);
        EXPECT_EQ(answer.result, c.result);
        if (c.result != 0) {
            EXPECT_EQ(fileText("job.json"), jobs);
            EXPECT_EQ(fileText("account.json"), core);
            continue;
        }
        EXPECT_EQ(m_sent.last<__L2E_UPDATE_DIAMOND>(114).diamond, 0);
        EXPECT_EQ(answer.job, c.job);
        EXPECT_EQ(answer.portrait, jobRow(c.job).pvp_img);
        EXPECT_EQ(answer.description, jobRow(c.job).descript);
        EXPECT_EQ(account->jobDataMap.at(c.job).active, 1);
        EXPECT_EQ(account->getData().curr_job, 1) << "buying does not make the job current";
    }
}

TEST_F(CastleRulesTest, ChoosingAJob) {
    request(118, 1);
    EXPECT_TRUE(m_sent.l2eIds().empty()) << "the current job again";

    request(118, 2);  // not bought: refused, the answer names the current job
    ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{134});
    EXPECT_EQ(m_sent.last<__L2E_CHANGE_JOB>(134).headIcon, jobRow(1).head_icon);
    EXPECT_EQ(account->getData().curr_job, 1);

    // The same choice that was refused above succeeds once the job is paid for. The purchase's own
    // answers are cleared, so that the list below holds 134 alone.
    setDiamonds(1000);
    request(119, 2);
    m_sent.clear();
    request(118, 2);
    ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{134});
    EXPECT_EQ(m_sent.last<__L2E_CHANGE_JOB>(134).headIcon, jobRow(2).head_icon);
    EXPECT_EQ(account->getData().curr_job, 2);
}

TEST_F(CastleRulesTest, RenamingTakesAnyNameUpToThirtyTwoCharacters) {
    const std::string before = account->getData().name;
    const std::string accented = [] {
        std::string s;
        for (int i = 0; i < 32; ++i) s += "\xC3\xA9";  // 32 characters, 64 bytes
        return s;
    }();
    struct Case {
        const char* why;
        std::string name;
        bool taken;
    };
    // These rows tell a limit in characters from one in bytes: the accented name has 64 bytes and
    // is taken, while 33 plain letters have only 33 bytes and are refused.
    const Case cases[] = {
        {"the empty name", "", true},
        {"32 two-byte characters", accented, true},
        {"33 characters", std::string(33, 'x'), false},
        {"33 two-byte characters", accented + "\xC3\xA9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The cases build on each other: a refusal must answer with the name in force before it,
        // which for the last two rows is the accented one.
        const std::string was = account->getData().name;
        m_sent.clear();
        request(__E2L_CHANGE_NAME{.id = 120, .name = c.name});
        ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{136});
        const std::string expected = c.taken ? c.name : was;
        EXPECT_EQ(m_sent.last<__L2E_UPDATE_NAME>(136).name, expected);
        EXPECT_EQ(account->getData().name, expected);
    }

    // The save still reads back after the refusals: the name and the rest of the account.
    const __ACCOUNT_DATA kept = account->getData();
    // After the restart the name can only come from the save file.
    restartProcess();
    loadAllModels();
    const __ACCOUNT_DATA reread = Singleton<Account>::instance()->getData();
    EXPECT_EQ(reread.name, accented);
    EXPECT_EQ(reread.gold, kept.gold);
    EXPECT_EQ(reread.level, kept.level);
    // If the sample name were already the accented one, reading it back would prove nothing about
    // the renaming.
    EXPECT_NE(before, accented);
}
