// Undo and review of an assistant's changes over a stand-in window: what the
// application's Undo offers, its question, and the person's refusals.
#include <gtest/gtest.h>

#include "shells/linux/app/mcp/tests/live_session_fixture.h"

namespace tavlo_mcp_test {
namespace {

// Adds one front window and helpers that play both sides: write goes through the client's tools,
// while setFile changes the game directly, as an edit by the person would.
class LiveUndo : public LiveSessions {
 protected:
  void SetUp() override {
    LiveSessions::SetUp();
    // The window goes in front because the calls in these tests name no project and so fall to the
    // front window.
    window = openWindow("Maze", "maze-id");
    name = tvu_mcp_client_words("claude-code", 0);
  }
  // This handle must go before the base class clears its windows and destroys the host. Otherwise
  // the window could outlive the host that its onClose calls.
  void TearDown() override {
    window.reset();
    LiveSessions::TearDown();
  }
  // Writes over a file as a client does: with the version its read gave.
  void write(Client& client, int id, const std::string& file, const std::string& text) {
    const JsonValue read = parsed(answer(client, call(id, "read_file", R"({"file":")" + file + R"("})")));
    const JsonValue* content = resultOf(read) ? resultOf(read)->get("structuredContent") : nullptr;
    const std::string version = content ? content->str("version", "") : std::string();
    // A file that doesn't exist yet gives no version, and then the argument is left out
    // altogether.
    const std::string versioned = version.empty() ? std::string() : R"(,"version":")" + version + R"(")";
    // The text is pasted into the JSON unescaped, so callers pass "x = 2\\n": the backslash and n
    // are decoded by the JSON reader, and the file ends in a real newline.
    const std::string wrote = answer(
        client, call(id, "write_file", R"({"file":")" + file + R"(","text":")" + text + R"(")" + versioned + "}"));
    // The default of 1 makes a result that lacks isError count as a failure.
    ASSERT_EQ(resultOf(parsed(wrote))->num("isError", 1), 0) << wrote;
  }
  // The marker "(none)" tells a missing file from an empty one.
  std::string fileText(const std::string& file) {
    const auto files = window->ownFiles();
    const auto found = files.find(file);
    return found == files.end() ? std::string("(none)") : std::string(found->second.begin(), found->second.end());
  }
  void setFile(const std::string& file, const std::string& text) {
    tvu_game_set_file(window->game(), file.c_str(), reinterpret_cast<const uint8_t*>(text.data()),
                      static_cast<uint32_t>(text.size()));
  }
  // Returns whether the host handled the command; false leaves it to the ordinary undo. The
  // parameter is the person's answer should a question come, and questions and reports are
  // recorded for the tests to inspect.
  bool undo(bool answer = true) {
    return host->undoLastChange(
        *window,
        [this, answer](const std::string& title, const std::string& detail) {
          questions.push_back(title + " | " + detail);
          return answer;
        },
        [this](const std::string& text) { reports.push_back(text); });
  }

  std::shared_ptr<tavlo_mcp::StandInWindow> window;
  std::string name;
  std::vector<std::string> questions;
  std::vector<std::string> reports;
};

TEST_F(LiveUndo, AOneFileChangeIsUndoneWithoutAQuestion) {
  EXPECT_EQ(host->undoTitle(*window), std::nullopt);
  EXPECT_FALSE(undo()) << "nothing to undo leaves the ordinary undo";
  Client client = allowedClient("claude-code");
  write(client, 1, "main.py", "x = 2\\n");
  EXPECT_EQ(host->undoTitle(*window), "Undo " + name + "\u2019s Change");
  EXPECT_TRUE(undo());
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(fileText("main.py"), "x = 1\n");
  // The change is used up by undoing it, so it isn't offered a second time.
  EXPECT_EQ(host->undoTitle(*window), std::nullopt);
}

TEST_F(LiveUndo, TheOfferEndsWhileThePersonsEditStandsAndComesBack) {
  Client client = allowedClient("claude-code");
  write(client, 1, "main.py", "x = 2\\n");
  // The offer holds while the files equal what the assistant left behind. One extra character ends
  // it, and restoring the exact text below brings it back, which works because the snapshot is
  // kept.
  setFile("main.py", "x = 2\nz");
  EXPECT_EQ(host->undoTitle(*window), std::nullopt);
  EXPECT_FALSE(undo());
  EXPECT_TRUE(host->afterAI.contains(window.get())) << "the snapshot stays";
  setFile("main.py", "x = 2\n");
  EXPECT_TRUE(host->undoTitle(*window).has_value());
  // A file made or deleted since counts as much as a typed character.
  setFile("notes.py", "");
  EXPECT_EQ(host->undoTitle(*window), std::nullopt);
  // A null pointer with length 0 deletes the file, whereas setFile with an empty text makes an
  // empty one.
  tvu_game_set_file(window->game(), "notes.py", nullptr, 0);
  EXPECT_TRUE(host->undoTitle(*window).has_value());
  // The settings are kept so that they can be put back exactly; any difference would keep the
  // offer away.
  const std::string settings = fileText("settings.tavloproj");
  tvu_game_set_file(window->game(), "settings.tavloproj", nullptr, 0);
  EXPECT_EQ(host->undoTitle(*window), std::nullopt);
  setFile("settings.tavloproj", settings);
  EXPECT_TRUE(host->undoTitle(*window).has_value());
}

TEST_F(LiveUndo, OnlyTheMostRecentSessionIsOffered) {
  Client older = allowedClient("claude-code");
  write(older, 1, "main.py", "x = 2\\n");
  // Moves the clock on so that the second session's work is later than the first one's.
  loop.advance(1);
  Client newer = allowedClient("cursor");
  // The newer session just reads and has nothing to undo, yet it is now the most recent one, so
  // the older session's change is no longer offered.
  answer(newer, call(1, "read_project"));
  EXPECT_EQ(host->undoTitle(*window), std::nullopt);
  EXPECT_FALSE(undo());
  EXPECT_EQ(fileText("main.py"), "x = 2\n");
}

TEST_F(LiveUndo, AChangeOfSeveralFilesAsksFirst) {
  Client client = allowedClient("claude-code");
  // One call makes one change; a sprite comes with its meta file.
  const std::string made = answer(client, call(1, "create_file", R"({"kind":"sprite","name":"coin"})"));
  ASSERT_EQ(refusalOf(made), "") << made;
  // Taken before the undo, because the list of files is still needed afterwards to check that they
  // are gone.
  const auto undoable = host->lastUndoable(*window);
  ASSERT_TRUE(undoable);
  ASSERT_GE(undoable->files.size(), 2u);
  const auto before = window->ownFiles();
  // Cancelling returns true so that the ordinary undo doesn't run in place of the one the person
  // just declined.
  EXPECT_TRUE(undo(false)) << "a cancelled question still handles the command";
  EXPECT_EQ(window->ownFiles(), before);
  ASSERT_EQ(questions.size(), 1u);
  std::string shown;
  for (const auto& file : undoable->files) shown += (shown.empty() ? "" : ", ") + file;
  EXPECT_EQ(questions[0], "Undo " + name + "\u2019s change in " + std::to_string(undoable->files.size()) +
                              " files? | " + shown + " changed together: undoing it changes each of them.");
  EXPECT_TRUE(undo(true));
  for (const auto& file : undoable->files) EXPECT_EQ(fileText(file), "(none)") << "a made file is deleted";
}

TEST_F(LiveUndo, AnAcceptedChangeOfTheScriptAndTheSettingsNamesThemAsThePersonKnowsThem) {
  Client client = allowedClient("claude-code");
  answer(client, call(1, "read_project"));
  // With asking first switched on, the two writes below become one proposal, which takes effect
  // when accept is called with its number, 1.
  tvu_mcp_set_ask_first(client.box->session->server(window.get()), 1);
  write(client, 2, "main.py", "x = 2\\n");
  const std::string set = answer(client, call(3, "set_project_setting", R"({"key":"title","value":"Other"})"));
  ASSERT_EQ(resultOf(parsed(set))->num("isError", 1), 0) << set;
  // An empty optional means success; a refusal would come back as the sentence to show.
  ASSERT_EQ(host->accept(*window, client.box->session->id, 1), std::nullopt);
  ASSERT_EQ(host->lastUndoable(*window)->files, (std::vector<std::string>{"main.py", "settings.tavloproj"}));
  EXPECT_TRUE(undo(false));
  EXPECT_EQ(fileText("main.py"), "x = 2\n") << "cancelled";
  ASSERT_EQ(questions.size(), 1u);
  // The list of files keeps the name settings.tavloproj, but the question shows the person
  // "Project Settings" instead.
  EXPECT_EQ(questions[0], "Undo " + name + "\u2019s change in 2 files? | main.py, Project Settings changed together: "
                          "undoing it changes each of them.");
}

TEST_F(LiveUndo, RefusalsNameTheClientAndTheFiles) {
  Client client = allowedClient("claude-code");
  write(client, 1, "main.py", "x = 2\\n");
  const int64_t id = client.box->session->id;
  setFile("main.py", "x = 5\n");
  EXPECT_EQ(host->revert(*window, id, 1), name + "\u2019s change can\u2019t be taken back: main.py changed since.");
  // A refused revert leaves the snapshot alone, so the offer can return if the person's edit is
  // taken back.
  EXPECT_TRUE(host->afterAI.contains(window.get()));

  tvu_mcp_set_ask_first(client.box->session->server(window.get()), 1);
  write(client, 2, "main.py", "x = 3\\n");
  // The proposal was made while the file held x = 5, so this edit makes it out of date and accept
  // must refuse.
  setFile("main.py", "x = 6\n");
  // Proposals are numbered apart from changes already made: this is proposal 1, although change 1
  // was the direct write above.
  EXPECT_EQ(host->accept(*window, id, 1),
            name + "\u2019s change can\u2019t be accepted: main.py changed since. Reject it, and ask again.");
  EXPECT_EQ(host->accept(*window, id, 99), "This change can\u2019t be taken back now.") << "no such proposal";

  // Once the session has ended, its changes and proposals can't be reached, and both calls give
  // the same general sentence.
  host->sessionEnded(client.box);
  EXPECT_EQ(host->revert(*window, id, 1), "This change can\u2019t be taken back now.");
  EXPECT_EQ(host->accept(*window, id, 1), "This change can\u2019t be taken back now.");
}

TEST_F(LiveUndo, ARevertThatLeavesEveryFileTakesNothingInButEndsTheSnapshot) {
  Client client = allowedClient("claude-code");
  write(client, 1, "main.py", "x = 2\\n");
  write(client, 2, "main.py", "x = 1\\n");
  // Both values are noted after the two writes, so any difference below comes from the revert.
  const size_t takeIns = window->takeIns.size();
  const uint32_t serial = host->serial;
  // The second change put back what the first replaced: reverting the first leaves every file as it is.
  EXPECT_EQ(host->revert(*window, client.box->session->id, 1), std::nullopt);
  EXPECT_EQ(fileText("main.py"), "x = 1\n");
  EXPECT_EQ(window->takeIns.size(), takeIns);
  EXPECT_FALSE(host->afterAI.contains(window.get()));
  // The serial moves on even though no file changed, because the end of the snapshot is itself a
  // change of state.
  EXPECT_NE(host->serial, serial);
}

}  // namespace
}  // namespace tavlo_mcp_test
