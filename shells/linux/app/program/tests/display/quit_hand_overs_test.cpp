// A later start that hands its project over while the editor is quitting:
// what the editor confirmed opens, and while it asks about quitting it
// confirms nothing, so that start waits to become the editor itself.
#include <sys/stat.h>

#include "shells/linux/app/program/hand_overs.h"
#include "shells/linux/app/program/instance_channel.h"
#include "shells/linux/app/program/tests/display/application_fixture.h"

namespace {

using tavlo_program::AppDelegate;
using tavlo_program::HandOver;

class QuitHandOvers : public tavlo_program_test::Application {
 protected:
  void SetUp() override {
    Application::SetUp();
    // A socket's path has room for about 100 bytes: a short folder of the test's own.
    char folder[] = "/tmp/tavlo-quit-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    socketFolder_ = folder;
    socket_ = socketFolder_ + "/tavlo/instance";
  }
  void TearDown() override {
    handOvers_.reset();
    Application::TearDown();
    std::filesystem::remove_all(socketFolder_);
  }
  // Hand-overs for the application, as the editor's run wires them.
  void listen(AppDelegate& app) {
    app.launched = true;
    handOvers_ = std::make_unique<tavlo_program::HandOvers>(loop_, [&app](const std::string& line) {
      app.takeHandOver(line);
    });
    ASSERT_TRUE(handOvers_->listen(socket_));
    app.pauseHandOvers = [this] { return handOvers_->pause(); };
    app.resumeHandOvers = [this] { handOvers_->resume(); };
  }

  std::string socketFolder_;
  std::string socket_;
  std::unique_ptr<tavlo_program::HandOvers> handOvers_;
};

// Confirmed a moment before the quit, not opened yet: the start has said it
// opened, so it does, and the editor stays.
TEST_F(QuitHandOvers, AProjectConfirmedAsQuittingBeginsOpens) {
  AppDelegate& app = start();
  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u) << said_.str();
  listen(app);
  ASSERT_EQ(tavlo_program::handOver(socket_, path("Other.tavlo")), HandOver::Taken);
  app.terminate();
  EXPECT_EQ(quits_, 0) << "the editor quit with a project it had confirmed";
  ASSERT_EQ(app.projects().size(), 2u) << said_.str();
  EXPECT_EQ(app.projects()[1]->session().url, path("Other.tavlo"));
  EXPECT_EQ(tavlo_program::handOver(socket_, path("Game.tavlo")), HandOver::Taken) << "still listening";
}

// While the quit question waits, a start is confirmed nothing: it finds
// nobody, and so waits for this editor's place. When the person keeps the
// editor running, hand-overs are taken again.
TEST_F(QuitHandOvers, WhileTheQuitQuestionWaitsNothingIsConfirmed) {
  struct Case {
    const char* how;
    const char* answer;
    int quits;
  };
  const Case cases[] = {{"quitting without saving", "2\n", 1}, {"cancelled", "1\n", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    quits_ = 0;
    std::vector<HandOver> duringTheQuestion;
    tavlo_program_test::HeardLog log([&](const std::string& line) {
      if (line.find("[Cancel|Quit Without Saving]") != std::string::npos) {
        duringTheQuestion.push_back(tavlo_program::handOver(socket_, path("Other.tavlo"), 1000));
      }
    });
    AppDelegate& app = startHeard(c.answer, log);
    app.openProject(path("Game.tavlo"));
    ASSERT_EQ(app.projects().size(), 1u) << log.text();
    listen(app);
    editUnwritable(*app.projects()[0], path("Game.tavlo"));
    app.terminate();
    EXPECT_EQ(duringTheQuestion, std::vector<HandOver>{HandOver::NoEditor}) << log.text();
    EXPECT_EQ(quits_, c.quits);
    EXPECT_EQ(app.projects().size(), 1u) << "opened though the start was told nothing";
    EXPECT_EQ(tavlo_program::handOver(socket_, path("Other.tavlo"), 1000),
              c.quits == 0 ? HandOver::Taken : HandOver::NoEditor);
    std::filesystem::remove_all(path("Game.tavlo.saving"));
    // The log goes with this case.
    handOvers_.reset();
    app_.reset();
    services_.reset();
  }
}

}  // namespace
