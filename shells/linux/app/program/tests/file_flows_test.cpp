// The panes' file choosers over a real session: a file the pane refuses gets the
// alert the flow owes the person (a refused sound says why), an unreadable font ends quietly, and a panel
// answered after its session ended changes nothing.
#include "shells/linux/app/program/file_flows.h"

#include <gtest/gtest.h>

#include <deque>

#include "editor/capi/tvu_files.h"
#include "shells/linux/host/tests/window_session.h"

namespace tavlo_program {
namespace {

class FileFlows : public tavlo_host_test::WindowSession {
 protected:
  FlowPlace place() {
    FlowPlace place;
    place.session = session;
    place.alert = [this](const std::string& message, const std::string& info) { alerts.push_back(message + " | " + info); };
    place.redraw = [this] { ++redraws; };
    return place;
  }
  // The console takes no font, picture or sound.
  TVUViewHandle* consoleView() {
    // The panes' views are made by the first composed frame.
    if (!session->compose(1.0, 0).has_value()) return nullptr;
    const auto* pane = paneOfKind(TVU_VIEW_CONSOLE);
    return pane != nullptr ? pane->view : nullptr;
  }
  std::string chosen(const std::string& name, const std::string& bytes) {
    file(name, bytes);
    return path(name);
  }

  std::vector<std::string> alerts;
  int redraws = 0;
};

TEST_F(FileFlows, RefusedFilesAreSaidAndAnUnreadableFontIsNot) {
  TVUViewHandle* code = consoleView();
  ASSERT_NE(code, nullptr);
  // These bytes are no font, picture or sound either.
  takeChosenFile(ChooseFor::font, code, chosen("Pixel.otf", "not a font"), *session, place());
  takeChosenFile(ChooseFor::sound, code, chosen("hit.wav", "not a sound"), *session, place());
  takeChosenFile(ChooseFor::sound, code, chosen("quiet.wav", ""), *session, place());
  takeChosenFile(ChooseFor::sound, code, path("gone.ogg"), *session, place());
  takeChosenFile(ChooseFor::picture, code, chosen("hero.png", "not a picture"), *session, place());
  takeChosenFile(ChooseFor::picture, code, path("missing.png"), *session, place());
  takeChosenFile(ChooseFor::font, code, path("missing.ttf"), *session, place());
  const std::string failed = tvu_import_title();
  const std::vector<std::string> expected = {
      "\u201CPixel.otf\u201D is not a font Tavlo can read. | ",
      failed + " | \u201Chit.wav\u201D can't be imported: the file is damaged.",
      failed + " | \u201Cquiet.wav\u201D can't be imported: the file is empty.",
      failed + " | \u201Cgone.ogg\u201D can't be imported: the file couldn't be read.",
      failed + " | hero.png",
      failed + " | missing.png",
  };
  EXPECT_EQ(alerts, expected);
  EXPECT_EQ(redraws, 6);
}

TEST_F(FileFlows, TheFontPanelOffersFontsAndItsAnswerWaitsForTheLoop) {
  std::vector<std::string> log;
  std::deque<std::string> answers = {"path " + chosen("Pixel.otf", "not a font"), "path " + chosen("x.ttf", "no")};
  tavlo_app::Panels panels(tavlo_app::scriptedPanelAsker(
      [&answers]() -> std::optional<std::string> {
        if (answers.empty()) return std::nullopt;
        std::string line = answers.front();
        answers.pop_front();
        return line;
      },
      [&log](const std::string& line) { log.push_back(line); }));
  ASSERT_TRUE(chooseFile(ChooseFor::font, consoleView(), place(), panels));
  EXPECT_TRUE(alerts.empty());
  ASSERT_TRUE(panels.poll());
  ASSERT_EQ(alerts.size(), 1u);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("[ttf otf]"), std::string::npos) << log[0];

  // The window closed while its panel was open: the answer is dropped.
  ASSERT_TRUE(chooseFile(ChooseFor::sound, consoleView(), place(), panels));
  session.reset();
  ASSERT_TRUE(panels.poll());
  EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(FileFlows, AScreenshotIsOfferedUnderTheProjectsNameAndTheDate) {
  const std::time_t when = 1718000000;  // a June 2024 day in every time zone
  EXPECT_TRUE(screenshotFileName(*session, when).starts_with("Arena 2024-06-")) << screenshotFileName(*session, when);
  session->url = path("Saved Game.tavlo");
  EXPECT_TRUE(screenshotFileName(*session, when).starts_with("Saved Game 2024-06-")) << screenshotFileName(*session, when);
  EXPECT_TRUE(screenshotFileName(*session, when).ends_with(".png"));
}

}  // namespace
}  // namespace tavlo_program
