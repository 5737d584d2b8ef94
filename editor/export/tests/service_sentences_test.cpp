// Sentences that name a service: each is built from its address once, and a
// locale without a translation shows the English sentence with the address.
#include "editor/export/service_sentences.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "editor/base/l10n.h"
#include "editor/export/service_addresses.h"

namespace tvu::services {
namespace {

TEST(ServiceSentences, NameTheirAddressInEveryLocale) {
  const struct {
    const Sentence& sentence;
    std::string_view address;
  } cases[] = {{webBuildReady(), kExportingGuide}, {webBuildDescription(), kGameHostingSite}};
  for (const auto& c : cases) {
    EXPECT_NE(c.sentence.english().find(c.address), std::string::npos) << c.sentence.english();
    for (uint32_t locale = 0; locale < l10nLocaleCount(); ++locale) {
      l10nSetLocale(locale);
      const std::string shown = c.sentence.text();
      EXPECT_NE(shown.find(c.address), std::string::npos) << l10nLocaleCode() << ": " << shown;
    }
    l10nSetLocale(0);
  }
}

}  // namespace
}  // namespace tvu::services
