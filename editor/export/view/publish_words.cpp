// The publish sheet's word helpers: the sentences of error and take-down codes,
// the review words, dates, the page address before and after publishing, the
// description's character count and cut, the lead and the footer.
#include <algorithm>
#include <string>

#include "editor/base/date_words.h"
#include "editor/base/l10n.h"
#include "editor/export/service_addresses.h"
#include "editor/export/service_sentences.h"
#include "editor/export/view/publish_view.h"
#include "editor/export/view/sheet_drawing.h"
#include "editor/kit/kit_text_fit.h"

namespace tvu {
namespace {

using sheet_drawing::localised;

// A code as the publish state reports it, matched exactly, and the English sentence that
// localised() looks up.
struct Words {
  const char* code;
  const char* english;
};

// tavlo-texts: texts at 2 (publish error sentences, through a variable)
constexpr Words kErrors[] = {
    {"publication_limit", "This account has as many published games as it can keep. Unpublish one to publish this one."},
    {"publication_storage_limit",
     "This account's published games use all the room it has. Unpublish one, or make this one smaller."},
    {"offline", "Publishing needs a connection. Nothing is sent later: publish again once you're online."},
    {"too_large", "This project is too large to publish."},
    {"project_invalid", "Tavlo couldn't read this project to publish it. Save it, then try again."},
    {"upload_invalid", "Tavlo couldn't read this project to publish it. Save it, then try again."},
    {"project_mismatch", "Tavlo couldn't read this project to publish it. Save it, then try again."},
    {"title_invalid", "Give the game a title, 80 characters at most."},
    {"description_invalid", "The description is plain words, 200 characters at most, with no links."},
    {"author_required", "Say the name your games are by."},
    {"author_invalid", "The name your games are by is 40 characters at most, and never an email."},
    {"cover_invalid", "The cover is one of the project's PNG pictures."},
    {"taken_down", "The studio took this game down: it can't be changed."},
    {"account_deleting", "This account is being deleted: nothing more can be published."},
    {"age_required", "A Tavlo Account is for people old enough to have one."},
    {"rate_limited", "Too many tries for now. Wait a few minutes, then try again."},
};

// tavlo-texts: texts at 2 (take-down reasons, through a variable)
constexpr Words kReasons[] = {
    {"scary", "It is scary or upsetting for the people Tavlo is for."},
    {"hateful", "It is hateful, or it bullies someone."},
    {"personal", "It shows someone's personal information."},
    {"copied", "It uses work copied from someone else, without their permission."},
    {"spam", "It is spam, or it misleads the people who play it."},
    {"illegal", "It breaks the law."},
};

// A slug stops growing once a letter or digit takes it past this many characters.
constexpr size_t kSlugLongest = 39;
constexpr uint32_t kDateBytes = 64;

// Compares plain ranges, so the answer doesn't depend on the locale, and bytes of accented letters
// (0x80 and up) are refused.
bool asciiLetterOrDigit(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// UTF-8 continuation bytes have the form 10xxxxxx. In "é" (C3 A9) the mask gives C0 for the first
// byte and 80 for the second, so just the second is a continuation.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

// An empty code means no error and gives no words, which makes errorRow take no height. A code
// missing from the table still gets a general sentence, so a new one is not shown raw.
std::string PublishView::errorWords(std::string_view code) {
  if (code.empty()) return "";
  for (const Words& w : kErrors) {
    if (code == w.code) return localised(w.english);
  }
  return localised("Tavlo couldn't do it this time. Try again in a moment.");
}

// Works like errorWords: no code gives no words, and an unlisted reason falls back to the general
// sentence.
std::string PublishView::reasonWords(std::string_view code) {
  if (code.empty()) return "";
  for (const Words& w : kReasons) {
    if (code == w.code) return localised(w.english);
  }
  return localised("It breaks the rules for published games.");
}

// A review value of 2 means the request has been made. Other values get the invitation, including
// 3, a failed request, so the person can ask again.
std::string PublishView::reviewSaid(const publish::Page& page) {
  if (page.review == 2) {
    return localised("Review asked: someone else at the studio looks again, and we'll email you what we decide.");
  }
  return localised("If you think this is a mistake, ask for a review: someone else at the studio looks again.");
}

std::string PublishView::reviewFailedWords(const publish::Page& page) {
  if (page.review != 3) return "";
  // Handled before errorWords because that table's sentence for "offline" speaks of publishing,
  // not of a review.
  if (page.reviewError == "offline") {
    return localised("Asking for a review needs a connection. Nothing is sent later: ask again once you're online.");
  }
  return errorWords(page.reviewError);
}

std::string PublishView::reviewButton(const publish::Page& page) {
  // With the review already asked for there is nothing left to press, and the empty label says
  // there is no button.
  if (page.review == 2) return "";
  return localised(page.review == 3 ? "Try Again" : "Ask for a Review\u2026");
}

std::string PublishView::dayOf(const std::string& isoTime) {
  const int64_t seconds = publish::unixOf(isoTime.c_str());
  // Zero or less is taken as no usable date, so the caller gets an empty string rather than a day
  // in 1970.
  if (seconds <= 0) return "";
  char out[kDateBytes];
  dateWords(static_cast<double>(seconds), out, sizeof out);
  return out;
}

std::string PublishView::shownAddress(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
  if (!url.empty() && url.back() == '/') url.remove_suffix(1);
  return std::string(url);
}

// Previews the page address while the title is typed. Letters become lowercase and each run of
// other bytes becomes one hyphen: "My  Game!" gives my-game, and "Café 2" gives caf-2 because both
// bytes of "é" fall in the gap. A title with no ASCII letter or digit gives "game".
std::string PublishView::addressBefore(std::string_view title) {
  std::string slug;
  bool gap = false;
  for (const char byte : title) {
    const auto c = static_cast<unsigned char>(byte);
    if (!asciiLetterOrDigit(c)) {
      gap = true;
      continue;
    }
    // The hyphen waits for the next letter or digit, so a slug neither starts nor ends with one.
    if (gap && !slug.empty()) slug.push_back('-');
    gap = false;
    slug.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c));
    // Tested after the append, so a slug of 39 grows to 40, or to 41 when a hyphen came in with
    // the last letter.
    if (slug.size() > kSlugLongest) break;
  }
  if (slug.empty()) slug = "game";
  return std::string(services::kPageSite) + "/" + slug + "-\u2026";
}

// Counts the same bytes as cutToCharacters does, so text cut to a limit can't show a higher count.
// "é!" is three bytes and counts as 2.
uint32_t PublishView::characterCount(std::string_view text) {
  return static_cast<uint32_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return !continuation(static_cast<unsigned char>(c)); }));
}

// For "aéb" and a limit of 2, `a` and the first byte of `é` bring seen to 2, the continuation byte
// is skipped, and `b` at index 3 triggers the cut, leaving "aé". Text of exactly the limit comes
// back whole.
std::string PublishView::cutToCharacters(std::string_view text, uint32_t limit) {
  uint32_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (continuation(static_cast<unsigned char>(text[i]))) continue;
    // The character that would be one too many starts here: cut before it.
    if (seen == limit) return std::string(text.substr(0, i));
    ++seen;
  }
  return std::string(text);
}

uint32_t PublishView::titleLines(const kit::Painter& p, kit::Type type, const std::string& words, float width) {
  uint32_t starts[64];
  uint32_t lengths[64];
  // An empty title still takes one line. The arrays exist because wrap needs somewhere to write;
  // just the count is used, with room for 64 lines.
  return std::max<uint32_t>(1, kit::wrap(p, type, words.c_str(), width, starts, lengths, 64));
}

std::string PublishView::lead() const {
  // refresh builds the note with the age threshold in it, so it must have run before this.
  if (younger) return note;
  return services::pageLead().text();
}

std::string PublishView::footer() const {
  if (younger) return services::youngerFooter().text();
  return localised("The link works for 7 days, then it's gone. A web build and the project file are yours to put anywhere.");
}

// Gathers the form for both a first publish and an edit.
publish::Details PublishView::detailsNow() const {
  publish::Details d;
  d.title = formTitle;
  d.description = formDescription;
  d.visibility = anyoneWithLink ? "link" : "private";
  d.showCode = showCode ? 1 : 0;
  // Repeats the rule that opening needs the code shown, so the request holds to it whatever the
  // two flags say.
  d.allowOpen = showCode && allowOpen ? 1 : 0;
  // The cover is sent only when it would change the page's.
  if (hasCover && (!hasPage() || record.page.cover != "cover.png")) d.cover = "cover.png";
  // Left unset when the form didn't ask for a name, as while editing, so a name typed earlier
  // isn't sent along.
  if (authorNeeded) d.author = formAuthor;
  return d;
}

}  // namespace tvu
