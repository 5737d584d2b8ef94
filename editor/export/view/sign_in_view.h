// tvu::SignInView, the sign-in sheet (view kind 84): a password-free sign-in
// in which the person types an e-mail address, ticks that they are old enough
// and accept the terms, then types the 6-digit code they were mailed, or
// accepts changed terms. It draws itself over the account layer and the age
// gate and tells the host its outcome through open requests of kind 18
// ("done", "signed-in", "younger"). This build offers no account, so nothing
// opens it but tests and tavlo-view, and it stays on its e-mail step.
//
// Which file holds what:
//   sign_in_view.cpp    state, words, the address check, presses, keys and fields
//   sign_in_layout.cpp  the three steps' layout and the one retained layer
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/kit/kit_painter.h"
#include "editor/kit/view.h"

namespace tvu {

class SignInView : public View {
 public:
  enum Step : uint32_t { kStepEmail = 0, kStepCode = 1, kStepTerms = 2 };
  // What activating a target does (its first data word).
  enum Type : uint32_t {
    kTypeEmail = 1,
    kTypeAge = 2,
    kTypeNews = 3,
    kTypeContinue = 4,
    kTypeCancel = 5,
    kTypeCode = 6,
    kTypeSignIn = 7,
    kTypeNewCode = 8,
    kTypeResend = 9,
    kTypeAnother = 10,
    kTypeAccept = 11,
    kTypeTerms = 12,
    kTypeTermsLink = 13,
  };
  enum ItemKind : uint8_t { kItemText = 0, kItemButton = 1, kItemField = 2, kItemCheck = 3 };
  enum Ink : uint8_t { kInkText = 0, kInkSecondary = 1, kInkWarning = 2, kInkDanger = 3, kInkLink = 4 };
  // The account layer's views the sheet tells apart.
  enum AccountView : int {
    kViewRequesting = 3,
    kViewCodeSent = 4,
    kViewCodeWrong = 5,
    kViewTerms = 6,
    kViewSignedIn = 7,
    kViewSignedInNews = 8,
  };
  static constexpr uint32_t kOutcomeRequest = 18;
  static constexpr uint32_t kAddressRequest = 5;
  static constexpr uint32_t kCodeDigits = 6;

  struct Item {
    uint8_t kind = kItemText;
    uint8_t role = 0;  // a text's kit TypeRole; a button's kit ButtonKind
    uint8_t ink = kInkText;
    float x = 0;
    float y = 0;
    std::string text;
    int32_t target = -1;
  };

  ~SignInView() override;

  // The words of an account error code; "" when it shows none.
  static const char* errorWords(std::string_view code, bool expired);
  static bool looksLikeEmail(std::string_view text);

  float sheetHeight() override {
    ensureLayout();
    return sheetRect[3] - sheetRect[1];
  }
  void layout() override;
  void build(double now) override;
  bool wantsFrame() override;
  bool event(const TVUEvent& ev) override;
  bool activate(const Target& target, uint32_t how) override;
  void fieldEnded(const char* text, uint32_t how) override;
  void fieldTyped(const char* text, uint32_t length) override;
  const char* accessName() const override;

  std::string title() const;
  void setGame(const char* name);
  void setEmail(const char* text);
  uint32_t stepNow() const;
  uint32_t secondsLeft() const;
  bool spent() const;
  void ask(const char* word);
  void openField(uint32_t type);
  void pressContinue();
  void codeChanged(const char* text, uint32_t length, bool submit);

  kit::Density density() const { return touch ? kit::Density::Touch : kit::Density::Regular; }

  std::string game;
  std::string email;
  std::string code;  // ASCII digits only, at most kCodeDigits
  bool ageTicked = false;
  bool newsTicked = false;
  bool continuePressed = false;
  bool badEmail = false;
  bool ended = false;
  uint32_t focusedField = 0;  // the text field last opened: 0 none, 1 e-mail, 2 code
  uint32_t step = kStepEmail;
  // What the last layout saw.
  unsigned seenAccount = 0;
  unsigned seenAge = 0;
  uint32_t seenSeconds = 0;
  bool seenSpent = false;
  uint32_t fieldOpenedFor = 0xFFFFFFFFu;  // the step whose field was opened
  float sheetRect[4] = {};
  std::vector<Item> items;

 private:
  double clock() const;
  float words(const kit::Painter& p, kit::TypeRole role, uint8_t ink, const std::string& text, float left,
              float right, float top);
  int32_t addTarget(uint32_t role, const char* id, const std::string& label, float x0, float y0, float x1, float y1,
                    uint32_t type, uint32_t flags = 0);
  float button(const kit::Painter& p, const char* id, const std::string& label, uint32_t type, kit::ButtonKind kind,
               float left, float right, float top, bool alignRight);
  float field(const kit::Painter& p, const char* id, const std::string& label, const std::string& value,
              uint32_t type, float left, float right, float top);
  float errorLine(const kit::Painter& p, const char* id, std::string_view errorCode, float left, float right,
                  float top);
  int32_t sheetTarget = -1;
};

}  // namespace tvu
