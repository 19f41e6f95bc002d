// The tool with a school's journal on a PostgreSQL server of the test's own: the
// administrator's installation, teachers recording their works, twenty at once, and a login
// without a teacher's role refused before any file is written.

#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <fstream>
#include <string>

#include "journal/postgres_server.h"
#include "tool_fixture.h"

namespace vertikon {
namespace {

using testing::PostgresServer;
using testing::ToolTest;

// GoogleTest builds a new fixture for each test, and the server is its member: both tests can
// create the role anna and count rows from an empty journal.
class ToolSchoolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    // A skip in SetUp also keeps the test's body from running, so the tests can take the server
    // for granted.
    if (!server_.Started())
      GTEST_SKIP() << "no PostgreSQL server: " << server_.Output().toStdString();
    server_.Psql(QStringLiteral("postgres"), QStringLiteral("postgres"),
                 QStringLiteral("CREATE DATABASE school"));
    std::ofstream(dir / "6b.txt") << "Иванова Анна\nПетров Пётр\nСидоров Иван\n";
  }
  // In single quotes, so that the shell passes the address to the tool as one argument.
  std::string Address(const char* user) const {
    return "'" + server_.Address(QStringLiteral("school"), QString::fromUtf8(user)).toStdString() +
           "'";
  }
  // Asks as postgres and not as a teacher, so the answer does not depend on the rights of the
  // roles under test.
  std::string Sql(const char* sql) const {
    return server_
        .Psql(QStringLiteral("school"), QStringLiteral("postgres"), QString::fromUtf8(sql))
        .output;
  }

  PostgresServer server_;
};

TEST_F(ToolSchoolTest, TheAdministratorInstallsItAndTeachersRecordTheirWorksIntoIt) {
  const testing::Outcome installed = Run("--init-school-journal " + Address("postgres"));
  ASSERT_EQ(installed.exitCode, 0) << installed.err;
  EXPECT_NE(installed.err.find("Журнал школы готов: "), std::string::npos) << installed.err;
  // IN ROLE needs a role that exists, so this comes after the installation.
  Sql("CREATE ROLE anna LOGIN IN ROLE vertikon_teacher");

  const std::string run = "--kind 4 --max 1000 --first 1 --last 3 --class " +
                          (dir / "6b.txt").string() + " --sheets " + (dir / "6b.pdf").string() +
                          " --data " + Address("anna");
  const testing::Outcome recorded = Run(run);
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
  // One row for each of the three students, under the login that made them.
  EXPECT_EQ(Sql("SELECT count(*) || ' ' || min(made_by) FROM assignments"), "3 anna");

  // A login that is no teacher of the school: refused in Russian, and no sheets for a work
  // that no journal holds.
  Sql("CREATE ROLE guest LOGIN");
  // The first run left this file; without removing it, its absence below would prove nothing.
  std::filesystem::remove(dir / "6b.pdf");
  // The same command with only the login changed: everything from the last --data on is cut off
  // and replaced.
  const testing::Outcome refused =
      Run(run.substr(0, run.rfind(" --data ")) + " --data " + Address("guest"));
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("пользователь не учитель этой школы"), std::string::npos)
      << refused.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "6b.pdf"));
}

TEST_F(ToolSchoolTest, TwentyToolsRecordingAtOnceAllSucceed) {
  ASSERT_EQ(Run("--init-school-journal " + Address("postgres")).exitCode, 0);
  Sql("CREATE ROLE anna LOGIN IN ROLE vertikon_teacher");
  std::string script;
  // Each tool has its own seed and its own PDF, so the journal is the only thing they all write
  // to, apart from the file of errors.
  for (int tool = 1; tool <= 20; ++tool)
    script += "TOOL --kind 4 --max 1000 --seed " + std::to_string(tool) +
              " --first 1 --last 3 --class DIR/6b.txt --sheets DIR/" + std::to_string(tool) +
              ".pdf --data " + Address("anna") + " >/dev/null 2>>DIR/errors & pids+=($!)\n";
  // Waits for each process by its number, because a bare wait returns 0 whatever the jobs did. The
  // errors go to standard error, to be shown if the count is not 0.
  script +=
      "failed=0; for pid in \"${pids[@]}\"; do wait $pid || failed=$((failed + 1)); done\n"
      "echo $failed; cat DIR/errors >&2\n";
  const testing::Outcome outcome = Script(script);
  EXPECT_EQ(outcome.out, "0\n") << outcome.err;
  EXPECT_EQ(Sql("SELECT count(*) FROM works"), "20");
  // Twenty works of three cards each.
  EXPECT_EQ(Sql("SELECT count(*) FROM assignments"), "60");
}

}  // namespace
}  // namespace vertikon
